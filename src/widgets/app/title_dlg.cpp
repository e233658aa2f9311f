/*
 * Asks for one new title in a line edit that starts with the old one. After exec(), Title() reads
 * the edited text. An empty text ends the dialog as rejected rather than accepted.
 */
#include "app/title_dlg.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kronlet {

CTitleDlg::CTitleDlg(const QString& title, QWidget* parent) : QDialog(parent), edit_(new QLineEdit(title, this)) {
  setWindowTitle(QStringLiteral("タイトル変更"));
  // About 40 average characters of the dialog's font wide, so a typical title fits without
  // scrolling.
  edit_->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
  // The whole old title is selected, so the first key typed replaces it instead of adding to it.
  edit_->selectAll();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CTitleDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CTitleDlg::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
  // With a fixed size constraint the dialog takes its layout's size hint and cannot be resized by
  // the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString CTitleDlg::Title() const { return edit_->text(); }

void CTitleDlg::accept() {
  // An empty title counts as cancelling. exec() then returns Rejected, so callers that test for
  // Accepted never receive an empty title.
  if (edit_->text().isEmpty()) {
    reject();
  } else {
    QDialog::accept();
  }
}

}  // namespace kronlet
