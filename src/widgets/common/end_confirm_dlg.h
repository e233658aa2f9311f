#pragma once
// The question asked before windows that are measuring are closed.

#include <QDialog>

namespace kronlet {

class CEndConfirmDlg : public QDialog {
  Q_OBJECT

 public:
  // Which button ended the dialog.
  enum EndChoice { kChoiceStop = 0, kChoiceCancel = 1, kChoiceClose = 2 };

  // `textId` is the numbered text to ask (kTextCloseWhileAnyMeasuring or
  // kTextCloseWhileMeasuring). exec() accepts only for 閉じる.
  explicit CEndConfirmDlg(int textId, QWidget* parent = nullptr);

  // kChoiceCancel also when the dialog was closed any other way.
  int Choice() const { return choice_; }

 private:
  void End(int choice);

  int choice_ = kChoiceCancel;
};

}  // namespace kronlet
