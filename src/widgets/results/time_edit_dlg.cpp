/*
 * Builds the time correction dialog from two HH:mm:ss time pickers and uses it to rewrite one row
 * of a lap record. CorrectClockTimes passes in the row's start and end texts and shows the dialog
 * modally. It writes back only when the dialog was accepted and the row still exists and is not
 * running. accept() copies the pickers into texts before the dialog closes, so the texts returned
 * afterwards are those copies.
 */
#include "widgets/results/time_edit_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/app/commands.h"
#include "core/results/lap_correction.h"
#include "widgets/common/dialog_buttons.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"
#include "widgets/common/widget_fonts.h"

namespace kronlet {
namespace {

QTimeEdit* CreatePicker(const QString& text, const char* name, QWidget* parent) {
  auto* picker = new QTimeEdit(parent);
  picker->setObjectName(QString::fromLatin1(name));
  picker->setFont(GothicFont(11));
  picker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  picker->setAlignment(Qt::AlignRight);
  // The picker shows the time of day the row's text names, built from the parsed hour, minute and
  // second.
  const ClockTimeOfDay time = ParseClockTimeText(text.toStdString());
  picker->setTime(QTime(time.hour, time.minute, time.second));
  return picker;
}

// The text is made by FormatClockTimeOfDay, not by a QTime format string, so the row gets the
// record's own time format.
QString PickerText(const QTimeEdit* picker) {
  const QTime time = picker->time();
  return ToQString(FormatClockTimeOfDay({time.hour(), time.minute(), time.second()}));
}

}  // namespace

CTimeEditDlg::CTimeEditDlg(const QString& startText, const QString& endText, QWidget* parent)
    : QDialog(parent),
      start_(CreatePicker(startText, "startTime", this)),
      end_(CreatePicker(endText, "endTime", this)) {
  setWindowTitle(QStringLiteral("時刻修正"));
  setWindowIcon(CommandIcon(CommandId::EditClockTime));

  auto* times = new QHBoxLayout;
  times->addWidget(start_);
  times->addWidget(new QLabel(QStringLiteral("～"), this));
  times->addWidget(end_);

  auto* buttons = OkCancelButtons(this);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(times);
  layout->addWidget(buttons);
  // The dialog takes the size of its pickers and buttons and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  start_->setFocus();
}

// The texts are captured before QDialog::accept closes the dialog, because StartText and EndText
// return only these copies.
void CTimeEditDlg::accept() {
  startText_ = PickerText(start_);
  endText_ = PickerText(end_);
  QDialog::accept();
}

bool CorrectClockTimes(CLapRecord& record, int row, QWidget* parent) {
  const LapRow& lap = record.Row(row);
  CTimeEditDlg dialog(ToQString(lap.texts[kColumnStart]), ToQString(lap.texts[kColumnEnd]), parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // A run goes on while the dialog is open: the row may have become the one being timed.
  if (row >= record.RowCount() || record.Row(row).running) return false;
  // Both texts are set while this Batch lives; it is destroyed on return, after both SetText
  // calls.
  CLapRecord::Batch batch(record);
  record.SetText(row, kColumnStart, dialog.StartText().toStdString());
  record.SetText(row, kColumnEnd, dialog.EndText().toStdString());
  return true;
}

}  // namespace kronlet
