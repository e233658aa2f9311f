#pragma once
// Changes the title of one measurement window.

#include <QDialog>

class QLineEdit;

namespace kronlet {

class CTitleDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CTitleDlg(const QString& title, QWidget* parent = nullptr);

  // The edited title; valid after the dialog was accepted.
  QString Title() const;

  // An empty title ends the dialog as cancelled.
  void accept() override;

 private:
  QLineEdit* edit_;
};

}  // namespace kronlet
