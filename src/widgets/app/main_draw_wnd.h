#pragma once
// The main window's child-window area, which shows the program's name and version in its
// bottom-right corner behind the child windows.

#include <QMdiArea>

namespace kronlet {

class CMainDrawWnd : public QMdiArea {
  Q_OBJECT

 public:
  explicit CMainDrawWnd(QWidget* parent = nullptr);

  // "Kronlet Ver x.y.z"
  const QString& Caption() const { return caption_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString caption_;
};

}  // namespace kronlet
