#pragma once
// Turns SIGTERM, SIGINT and SIGHUP (logout, shutdown, a terminal closing) into a call on the Qt
// event loop, so the program can end as if the user had closed it and keep its settings.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace kronlet {

class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  // `onSignal` runs on the event loop after one of the signals arrived.
  explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
  ~TerminationSignals() override;

 private:
  std::function<void()> onSignal_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kronlet
