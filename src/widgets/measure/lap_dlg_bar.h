#pragma once
// The measurement bar docked at the top of a measurement window: the elapsed and lap displays,
// the history switch, box and buttons, the lap count after which a run stops by itself, and the
// auto-save switch with its folder button and path.

#include <QString>
#include <QWidget>
#include <functional>

#include "core/app/app_settings.h"
#include "core/app/commands.h"
#include "core/measure/engine.h"
#include "core/measure/auto_save.h"
#include "core/measure/history.h"
#include "core/measure/time_values.h"
#include "widgets/measure/digit_strip.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace kronlet {

class CDigitalBtn2;
class CHistoryComboBox;

// The controls every measurement bar has, and the auto-save switch and folder behind them.
class CInitDialogBar : public QWidget {
  Q_OBJECT

 public:
  explicit CInitDialogBar(const AppSettings& settings, QWidget* parent = nullptr);

  virtual void SetElapsedText(const QString& text) { Q_UNUSED(text); }
  virtual void SetLapText(const QString& text) { Q_UNUSED(text); }
  // Both displays show the texts they had when the history entry was made.
  void ShowHistoryEntry(const HistoryEntry& entry);

  // The measurement window's current title, asked for when a folder is chosen.
  void SetTitleProvider(std::function<QString()> provider) { titleProvider_ = std::move(provider); }
  // The window was renamed: once a folder has been chosen, the path display takes the new title.
  void RebuildAutoSavePath(const QString& title);

  bool IsAutoSaveOn() const { return autoSaveOn_; }
  // The chosen folder ending with "/"; empty before one was chosen.
  QString AutoSaveFolder() const { return QString::fromStdString(autoSave_.Folder()); }
  // The next auto-save file, using up its number; empty while auto-save is off.
  QString NextAutoSavePath();
  // Shows a notice about the last auto-save in the path display, highlighted; an empty notice
  // shows the path pattern again. Choosing a folder or renaming the window clears the notice.
  void SetAutoSaveNotice(const QString& notice);

  bool IsHistoryOn() const;
  CHistoryComboBox* HistoryBox() const { return historyBox_; }

  // The lap count field is disabled while a run goes on.
  void SetLapCountEnabled(bool enabled);
  QString LapCountText() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The path display keeps this distance to the bar's right edge.
  static constexpr int kPathRightMargin = 6;

  QLabel* elapsedLabel_;
  QLabel* lapLabel_;
  QCheckBox* historySwitch_;
  CHistoryComboBox* historyBox_;
  QLabel* lapCountLabel_;
  QLineEdit* lapCount_;
  QCheckBox* autoSaveSwitch_;
  QAction* folderAction_;
  QToolButton* folderButton_;
  QLineEdit* autoSavePath_;

 private:
  void OnAutoSaveClicked(bool checked);
  void OnFolderTriggered();
  // The folder the user picks in the folder dialog; empty when cancelled.
  QString BrowseForFolder();
  void TakeFolder(const QString& folder);
  void SetAutoSaveState(bool on);

  AutoSaveTarget autoSave_;
  bool autoSaveOn_ = false;
  std::function<QString()> titleProvider_;
};

// The measurement bar of a measurement window: the common controls, the two digital displays and
// the history buttons. The displays show the run's times.
class CLapDlgBar2 : public CInitDialogBar, public IDisplayTimesListener {
  Q_OBJECT

 public:
  CLapDlgBar2(const AppSettings& settings, const DigitStrips& strips, LapPrecision precision,
              QWidget* parent = nullptr);

  void SetElapsedText(const QString& text) override;
  void SetLapText(const QString& text) override;
  // The texts the two displays show.
  QString ElapsedText() const;
  QString LapText() const;
  void OnDisplayTimes(const std::string& elapsed, const std::string& lap) override;
  // The history buttons and the history box, enabled or greyed together, as far as each
  // button's command is available (SetHistoryCommandAvailable).
  void SetHistoryTools(bool on);
  // Whether the command of the print or workbook history button can run at all now.
  void SetHistoryCommandAvailable(CommandId command, bool available);
  // The end of a run or a paste: with the history switch on, the rows and the texts both displays
  // show become the newest history entry.
  void AddHistory(const LapRows& rows);
  // Command 132: deletes the selected history entry, or every entry with `all`.
  void DeleteHistory(bool all);

  LapPrecision Precision() const { return precision_; }
  QSize sizeHint() const override { return preferredSize_; }
  // Narrower or lower, controls would be cut off or drawn over each other.
  QSize minimumSizeHint() const override { return preferredSize_; }

 Q_SIGNALS:
  // A history button the window's view carries out: printing (135) or workbook export (136) of
  // all history entries.
  void HistoryCommand(CommandId command);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void LayOutControls();
  void UpdateHistoryButtons();

  LapPrecision precision_;
  CDigitalBtn2* elapsedDisplay_;
  CDigitalBtn2* lapDisplay_;
  QAction* deleteHistoryAction_;
  QAction* excelHistoryAction_;
  QAction* printHistoryAction_;
  QToolButton* historyButtons_[3];
  QSize preferredSize_;
  bool historyToolsOn_ = false;
  bool excelHistoryAvailable_ = false;
  bool printHistoryAvailable_ = false;
};

}  // namespace kronlet
