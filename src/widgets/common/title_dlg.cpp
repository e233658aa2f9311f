/*
 * Dialog with one line edit prefilled with the current title and selected, so typing replaces it,
 * above OK and Cancel buttons.
 */
#include "widgets/common/title_dlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/common/dialog_buttons.h"

namespace kronlet {

CTitleDlg::CTitleDlg(const QString& title, QWidget* parent) : QDialog(parent), edit_(new QLineEdit(title, this)) {
  setWindowTitle(QStringLiteral("タイトル変更"));
  // Room for about 40 average characters of the dialog's font.
  edit_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  edit_->selectAll();

  auto* buttons = OkCancelButtons(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
  // The dialog takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CTitleDlg::Title() const { return edit_->text(); }

void CTitleDlg::accept() {
  // Rejecting keeps the caller from receiving an empty title.
  if (edit_->text().isEmpty()) {
    reject();
  } else {
    QDialog::accept();
  }
}

}  // namespace kronlet
