#pragma once
// Lap correction: the dialog that edits one lap time in a masked edit, and the correction of a
// row of the lap record with it.

#include <QDialog>

#include "core/measure/lap_record.h"

namespace kronlet {

class CmEdit;

class CLapEdit : public QDialog {
  Q_OBJECT

 public:
  // `digits`: the starting time as digits without separators, as LapEditDigits makes them.
  CLapEdit(LapPrecision precision, const QString& digits, QWidget* parent = nullptr);

  // The whole edited text, e.g. "0001:02:03.456"; set when the dialog was accepted.
  QString Result() const { return result_; }

  // A time beyond the lap record's range is refused with a message; the dialog stays open.
  void accept() override;

 private:
  CmEdit* edit_;
  QString result_;
};

// Opens the lap correction for row `row` (which must exist and not be the row being timed). After
// OK the row's lap text and lap value hold the new time; returns whether that happened. The caller
// recalculates splits and averages.
bool CorrectLapTime(CLapRecord& record, int row, QWidget* parent);

}  // namespace kronlet
