#pragma once
// The OK and キャンセル buttons of the program's small dialogs, connected to accept and reject.

#include <QDialogButtonBox>

class QDialog;

namespace kronlet {

// Buttons named "okButton" and "cancelButton", so they can be found by name.
QDialogButtonBox* OkCancelButtons(QDialog* dialog);

}  // namespace kronlet
