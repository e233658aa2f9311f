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

  // Tiles the windows that are not minimised side by side (horizontal) or one above the other.
  void TileSideBySide(bool horizontal);
  // Lines the minimised windows up along the bottom edge.
  void ArrangeIcons();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString caption_;
};

}  // namespace kronlet
