/*
 * Provides the lap time correction dialog and the function that applies it to a row of the record.
 * CorrectLapTime turns the row's lap text into digits and shows the dialog. After OK it checks the
 * row again, then stores both the new text and the parsed lap value in one batch. The dialog's
 * accept refuses a time over the limit and keeps the focus in the edit.
 */
#include "widgets/results/lap_edit_dlg.h"

#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/commands.h"
#include "core/app/texts.h"
#include "core/results/lap_correction.h"
#include "widgets/common/dialog_buttons.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"
#include "widgets/common/widget_fonts.h"
#include "widgets/results/cm_edit.h"

namespace kronlet {

CLapEdit::CLapEdit(LapPrecision precision, const QString& digits, QWidget* parent)
    : QDialog(parent), edit_(new CmEdit(this)) {
  setWindowTitle(QStringLiteral("ラップ修正"));
  setWindowIcon(CommandIcon(CommandId::EditLapTime));

  edit_->setObjectName(QStringLiteral("lapEdit"));
  edit_->setFont(GothicFont(11));
  edit_->setAlignment(Qt::AlignRight);
  edit_->SetFullText(true);
  edit_->SetMask(ToQString(LapEditMask(precision)));
  edit_->SetPlaceholder(U'0');
  edit_->SetRawText(digits);
  // The width fits the longest time text, "0000:00:00.000", plus half again.
  edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("0000:00:00.000")) * 3 / 2);

  auto* buttons = OkCancelButtons(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
  // The layout fixes the dialog at its content's size, so it cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  edit_->setFocus();
}

void CLapEdit::accept() {
  const QString text = edit_->GetMaskedText();
  if (!LapEditWithinLimit(text.toStdString())) {
    QMessageBox box(QMessageBox::Critical, ToQString(LoadText(kTextError)),
                    ToQString(LoadText(kTextValueTooLarge)), QMessageBox::Ok, this);
    box.exec();
    edit_->setFocus();
    return;
  }
  result_ = text;
  QDialog::accept();
}

bool CorrectLapTime(CLapRecord& record, int row, QWidget* parent) {
  const LapPrecision precision = record.lapPrecision();
  // A record whose precision is not a lap precision cannot be corrected, and no dialog opens.
  if (!IsLapPrecision(precision)) return false;
  CLapEdit dialog(precision, ToQString(LapEditDigits(record.Row(row).texts[kColumnLap], precision)), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // A run goes on while the dialog is open: the row may have become the one being timed.
  if (row >= record.RowCount() || record.Row(row).running) return false;
  const std::string result = dialog.Result().toStdString();
  // Both changes are made inside one batch of the record. They come from the same edited string,
  // so the text and the value agree.
  CLapRecord::Batch batch(record);
  record.SetText(row, kColumnLap, CorrectedLapText(result));
  record.SetLapData(row, CLapData(ParseTimeText(result)));
  return true;
}

}  // namespace kronlet
