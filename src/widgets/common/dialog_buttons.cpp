/*
 * Builds the OK and キャンセル button box shared by small dialogs. It is parented to the dialog, which
 * therefore owns it; the caller still has to put it into a layout.
 */
#include "widgets/common/dialog_buttons.h"

#include <QDialog>
#include <QPushButton>

namespace kronlet {

QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  // The texts are set explicitly, so the buttons do not take the labels that Qt gives standard
  // buttons.
  ok->setText(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("okButton"));
  QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
  cancel->setText(QStringLiteral("キャンセル"));
  cancel->setObjectName(QStringLiteral("cancelButton"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace kronlet
