#pragma once
// The indicators of a measurement window's toolbar (event measurement, scheduled start, countdown):
// two centred lines on the button face, in colour when on and engraved grey when off.

#include <QColor>
#include <QWidget>

namespace kronlet {

class CStaticIndicator : public QWidget {
  Q_OBJECT

 public:
  CStaticIndicator(int id, QString text, QColor onColor, QWidget* parent = nullptr);

  int Id() const { return id_; }
  bool IsOn() const { return on_; }
  QString Text() const { return text_; }
  void SetState(bool on, const QString& text);

 Q_SIGNALS:
  void Clicked(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int id_;
  QString text_;
  QColor onColor_;
  bool on_ = false;
};

// The three indicators in their off state.
CStaticIndicator* CreateEventIndicator(QWidget* parent);
CStaticIndicator* CreateAutoStartIndicator(QWidget* parent);
CStaticIndicator* CreateCountdownIndicator(QWidget* parent);

}  // namespace kronlet
