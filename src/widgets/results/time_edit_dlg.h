#pragma once
// Time correction: the dialog that sets a row's start and end clock times with two time pickers,
// and the correction of a row of the lap record with it.

#include <QDialog>

#include "core/measure/lap_record.h"

class QTimeEdit;

namespace kronlet {

class CTimeEditDlg : public QDialog {
  Q_OBJECT

 public:
  // The pickers start at the times of day the clock texts name (00:00:00 for an empty text).
  CTimeEditDlg(const QString& startText, const QString& endText, QWidget* parent = nullptr);

  // "HH:MM:SS" of each picker; set when the dialog was accepted.
  QString StartText() const { return startText_; }
  QString EndText() const { return endText_; }

  void accept() override;

 private:
  QTimeEdit* start_;
  QTimeEdit* end_;
  QString startText_;
  QString endText_;
};

// Opens the time correction for row `row` (which must exist and not be the row being timed). After
// OK the row's start and end clock texts hold the new times; returns whether that happened.
bool CorrectClockTimes(CLapRecord& record, int row, QWidget* parent);

}  // namespace kronlet
