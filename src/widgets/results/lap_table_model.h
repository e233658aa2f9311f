#pragma once
// A table model over a measurement record: six columns in their logical order, the name column
// carrying the check box, the row image (blank, or the measuring mark of the running row) and the
// editable name. Even rows have a light cyan background, the running row the LAP/CHARCOLOR text.

#include <QAbstractTableModel>

#include "core/app/app_settings.h"
#include "core/measure/lap_record.h"

namespace kronlet {

class CLapTableModel final : public QAbstractTableModel, private LapRecordObserver {
  Q_OBJECT

 public:
  // The record must outlive the model. LAP/CHARCOLOR is read from the settings at each use.
  CLapTableModel(CLapRecord& record, const AppSettings& settings, QObject* parent = nullptr);
  ~CLapTableModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // The name (any text, the empty one included) and the check state of column 0.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 Q_SIGNALS:
  // The record asks for the row to be scrolled into view.
  void scrollRequested(int row);

 private:
  bool IsRow(const QModelIndex& index) const;
  void OnRowsAboutToBeInserted(int first, int last) override;
  void OnRowsInserted(int first, int last) override;
  void OnRowsAboutToBeRemoved(int first, int last) override;
  void OnRowsRemoved(int first, int last) override;
  void OnAboutToReset() override;
  void OnReset() override;
  void OnRowsChanged(int first, int last) override;
  void OnScrollTo(int row) override;

  CLapRecord& record_;
  const AppSettings& settings_;
};

}  // namespace kronlet
