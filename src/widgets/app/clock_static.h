#pragma once
// The current-time display on the main window's toolbar: the local time of day HH:MM:SS in a box
// whose colours follow the hour.

#include <QString>
#include <QWidget>

namespace kronlet {

class CStaticEx final : public QWidget {
  Q_OBJECT

 public:
  explicit CStaticEx(QWidget* parent = nullptr);

  QString Text() const { return text_; }
  // Repaints only when the text changes (once a second).
  void SetText(const QString& text);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace kronlet
