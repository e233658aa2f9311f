/*
 * Builds the measurement bar's controls and places each one by computed geometry rather than
 * through a layout. CInitDialogBar creates the labels, the history switch and box, the lap count
 * field, and the auto-save switch, folder button and path field. It keeps the auto-save state in
 * an AutoSaveTarget, which the folder dialog fills and the path field mirrors. CLapDlgBar2 adds
 * the two digital displays and three history tool buttons, combines three flags into the buttons'
 * enabled state, and records history entries from the displays' current texts. LayOutControls
 * reads every control's size hint, so it runs after all controls exist, and it sets the preferred
 * size; resizeEvent only stretches the path field.
 */
#include "widgets/measure/lap_dlg_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <algorithm>

#include "core/app/commands.h"
#include "core/app/texts.h"
#include "widgets/common/qt_text.h"
#include "widgets/measure/bar_icons.h"
#include "widgets/measure/digital_display.h"
#include "widgets/measure/history_combo_box.h"

namespace kronlet {
namespace {

// Copies the text's UTF-8 bytes with the view's explicit size, so the text needs no terminating
// null.
QString NumberedText(int id) {
  const std::string_view text = LoadText(id);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Vertical centring is always added to the caller's horizontal alignment, so labels line up with
// the taller controls beside them.
QLabel* MakeLabel(const QString& text, Qt::Alignment alignment, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

// A flat tool button carrying a command; its tool tip is the command's numbered text.
QAction* MakeCommand(CommandId command, int tooltip, const QIcon& icon, QWidget* parent) {
  // The command number travels as the action's data, and adding the action to the parent lists it
  // among the parent's actions.
  auto* action = new QAction(icon, NumberedText(tooltip), parent);
  action->setData(CommandNumber(command));
  action->setToolTip(NumberedText(tooltip));
  // Starts disabled: SetAutoSaveState enables the folder action, and UpdateHistoryButtons enables
  // the history actions.
  action->setEnabled(false);
  parent->addAction(action);
  return action;
}

// The button takes its icon, tip and enabled state from the action; with NoFocus, a click does not
// move keyboard focus.
QToolButton* MakeToolButton(QAction* action, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  button->setIconSize(QSize(16, 16));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

// Creates the common controls without placing them, because their geometry comes from the derived
// bar's LayOutControls. The history box stays disabled until the history tools are switched on,
// and the path field stays disabled until auto-save is on.
CInitDialogBar::CInitDialogBar(const AppSettings& settings, QWidget* parent) : QWidget(parent) {
  elapsedLabel_ = MakeLabel(QStringLiteral("経過時間"), Qt::AlignLeft, this);
  lapLabel_ = MakeLabel(QStringLiteral("ラップ"), Qt::AlignLeft, this);

  historySwitch_ = new QCheckBox(QStringLiteral("履歴"), this);
  historySwitch_->setObjectName(QStringLiteral("historySwitch"));
  historyBox_ = new CHistoryComboBox(settings.lap.history, this);
  historyBox_->setObjectName(QStringLiteral("historyBox"));
  historyBox_->setEnabled(false);

  lapCountLabel_ = MakeLabel(QStringLiteral("ラップ回数"), Qt::AlignRight, this);
  lapCount_ = new QLineEdit(this);
  lapCount_->setObjectName(QStringLiteral("lapCount"));
  // Four characters at most, and the validator admits digits only, so the field holds 0 to 9999 or
  // is empty.
  lapCount_->setMaxLength(4);
  lapCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lapCount_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), lapCount_));

  autoSaveSwitch_ = new QCheckBox(QStringLiteral("自動保存"), this);
  autoSaveSwitch_->setObjectName(QStringLiteral("autoSaveSwitch"));
  folderAction_ =
      MakeCommand(CommandId::ChangeSaveFolder, kTextChangeSaveFolder, ChangeSaveFolderIcon(), this);
  folderButton_ = MakeToolButton(folderAction_, this);
  autoSavePath_ = new QLineEdit(this);
  autoSavePath_->setObjectName(QStringLiteral("autoSavePath"));
  // Read-only, so the text changes only through SetAutoSaveNotice.
  autoSavePath_->setReadOnly(true);
  autoSavePath_->setEnabled(false);

  // clicked, unlike toggled, is not emitted by setChecked, so unchecking the switch in
  // OnAutoSaveClicked does not re-enter it.
  connect(autoSaveSwitch_, &QCheckBox::clicked, this, &CInitDialogBar::OnAutoSaveClicked);
  connect(folderAction_, &QAction::triggered, this, &CInitDialogBar::OnFolderTriggered);
}

// Before a folder is chosen there is nothing to retitle, so the call returns. Otherwise the new
// title goes into the target, and the empty notice redisplays the target's text and drops any red
// highlight.
void CInitDialogBar::RebuildAutoSavePath(const QString& title) {
  if (!autoSave_.HasFolder()) return;
  autoSave_.Retitle(title.toStdString());
  SetAutoSaveNotice({});
}

// While auto-save is off, the target is not asked at all, so no file number is used up.
QString CInitDialogBar::NextAutoSavePath() {
  if (!autoSaveOn_) return {};
  return QString::fromStdString(autoSave_.NextPath());
}

// An entry without records leaves both displays as they are.
void CInitDialogBar::ShowHistoryEntry(const HistoryEntry& entry) {
  if (entry.Records().empty()) return;
  SetElapsedText(ToQString(entry.ElapsedDisplay()));
  SetLapText(ToQString(entry.LapDisplay()));
}

// An empty notice shows the target's display text with no tool tip and the default colour; a
// non-empty notice replaces it in red, with the notice as tool tip. Cursor position 0 keeps the
// start of a long text visible.
void CInitDialogBar::SetAutoSaveNotice(const QString& notice) {
  autoSavePath_->setText(notice.isEmpty() ? QString::fromStdString(autoSave_.DisplayText()) : notice);
  autoSavePath_->setToolTip(notice);
  autoSavePath_->setStyleSheet(notice.isEmpty() ? QString() : QStringLiteral("color: #c00000"));
  autoSavePath_->setCursorPosition(0);
}

bool CInitDialogBar::IsHistoryOn() const { return historySwitch_->isChecked(); }

void CInitDialogBar::SetLapCountEnabled(bool enabled) { lapCount_->setEnabled(enabled); }

QString CInitDialogBar::LapCountText() const { return lapCount_->text(); }

// Only the path field's right edge follows the bar's width. QRect::right is the last pixel inside,
// hence the -1. std::max keeps the edge from crossing the left one: a bar 100 wide with the field
// at x 120 gives right 120, a field one pixel wide.
void CInitDialogBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  QRect path = autoSavePath_->geometry();
  path.setRight(std::max(path.left(), width() - kPathRightMargin - 1));
  autoSavePath_->setGeometry(path);
}

// An empty path field means no folder yet, so switching auto-save on opens the folder dialog
// first. Cancelling unchecks the switch, and the state stays off. Switching off keeps the folder.
void CInitDialogBar::OnAutoSaveClicked(bool checked) {
  if (checked && autoSavePath_->text().isEmpty()) {
    const QString folder = BrowseForFolder();
    if (folder.isEmpty()) {
      autoSaveSwitch_->setChecked(false);
      checked = false;
    } else {
      TakeFolder(folder);
    }
  }
  SetAutoSaveState(checked);
}

void CInitDialogBar::OnFolderTriggered() {
  const QString folder = BrowseForFolder();
  if (!folder.isEmpty()) TakeFolder(folder);
}

// Opens Qt's own dialog, limited to directories, in the current folder, which is empty before one
// was chosen. It returns the first selected entry, or empty on cancel or on an empty selection.
QString CInitDialogBar::BrowseForFolder() {
  QFileDialog dialog(this, NumberedText(kTextChooseFolder), AutoSaveFolder());
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.first();
}

// Without a title provider the title is empty. Clearing the notice makes the field show the new
// path.
void CInitDialogBar::TakeFolder(const QString& folder) {
  const QString title = titleProvider_ ? titleProvider_() : QString();
  autoSave_.TakeFolder(folder.toStdString(), title.toStdString());
  SetAutoSaveNotice({});
}

// The folder button and the path field are usable only while auto-save is on.
void CInitDialogBar::SetAutoSaveState(bool on) {
  folderAction_->setEnabled(on);
  autoSavePath_->setEnabled(on);
  autoSaveOn_ = on;
}

// Both displays start at the zero text for the given precision, and they exist before
// LayOutControls, which reads their sizes.
CLapDlgBar2::CLapDlgBar2(const AppSettings& settings, const DigitStrips& strips,
                         LapPrecision precision, QWidget* parent)
    : CInitDialogBar(settings, parent), precision_(precision) {
  const QString zero = QString::fromStdString(ZeroDisplayText(precision));
  elapsedDisplay_ = new CDigitalBtn2(strips, kDigitalElapsed, precision, this);
  elapsedDisplay_->setObjectName(QStringLiteral("elapsedDisplay"));
  elapsedDisplay_->SetText(zero);
  lapDisplay_ = new CDigitalBtn2(strips, kDigitalLap, precision, this);
  lapDisplay_->setObjectName(QStringLiteral("lapDisplay"));
  lapDisplay_->SetText(zero);

  deleteHistoryAction_ =
      MakeCommand(CommandId::DeleteHistory, kTextDeleteHistory, DeleteHistoryIcon(), this);
  excelHistoryAction_ =
      MakeCommand(CommandId::ExcelAllHistory, kTextExcelAllHistory, ExcelAllHistoryIcon(), this);
  printHistoryAction_ =
      MakeCommand(CommandId::PrintAllHistory, kTextPrintAllHistory, PrintAllHistoryIcon(), this);
  // Holds the buttons in the order delete, workbook, print; LayOutControls places them left to
  // right in that order.
  int i = 0;
  for (QAction* action : {deleteHistoryAction_, excelHistoryAction_, printHistoryAction_}) {
    historyButtons_[i++] = MakeToolButton(action, this);
  }
  // Ctrl is read when the command arrives, so a click with Ctrl held deletes every entry.
  connect(deleteHistoryAction_, &QAction::triggered, this, [this] {
    // queryKeyboardModifiers reads the keyboard's present state, not that of the last input event.
    DeleteHistory(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
  });
  // Workbook export and printing are not handled by the bar; the signal leaves them to whoever
  // receives it.
  connect(excelHistoryAction_, &QAction::triggered, this,
          [this] { Q_EMIT HistoryCommand(CommandId::ExcelAllHistory); });
  connect(printHistoryAction_, &QAction::triggered, this,
          [this] { Q_EMIT HistoryCommand(CommandId::PrintAllHistory); });

  // LayOutControls sets preferredSize_, which sizeHint returns, so the resize comes after it.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  LayOutControls();
  resize(preferredSize_);
}

void CLapDlgBar2::SetElapsedText(const QString& text) { elapsedDisplay_->SetText(text); }

void CLapDlgBar2::SetLapText(const QString& text) { lapDisplay_->SetText(text); }

QString CLapDlgBar2::ElapsedText() const { return elapsedDisplay_->Text(); }

QString CLapDlgBar2::LapText() const { return lapDisplay_->Text(); }

// The listener's texts go straight to the displays.
void CLapDlgBar2::OnDisplayTimes(const std::string& elapsed, const std::string& lap) {
  SetElapsedText(ToQString(elapsed));
  SetLapText(ToQString(lap));
}

// The box follows `on` directly; the buttons also depend on whether their commands are available.
void CLapDlgBar2::SetHistoryTools(bool on) {
  historyToolsOn_ = on;
  historyBox_->setEnabled(on);
  UpdateHistoryButtons();
}

// Any command other than ExcelAllHistory sets the print flag.
void CLapDlgBar2::SetHistoryCommandAvailable(CommandId command, bool available) {
  (command == CommandId::ExcelAllHistory ? excelHistoryAvailable_ : printHistoryAvailable_) = available;
  UpdateHistoryButtons();
}

// Delete needs only the tools on; workbook and print also need their own flag. With the tools on
// and printing unavailable, for example, print stays greyed.
void CLapDlgBar2::UpdateHistoryButtons() {
  deleteHistoryAction_->setEnabled(historyToolsOn_);
  excelHistoryAction_->setEnabled(historyToolsOn_ && excelHistoryAvailable_);
  printHistoryAction_->setEnabled(historyToolsOn_ && printHistoryAvailable_);
}

// With the switch off, nothing is recorded, but the box is enabled whenever it already holds
// entries, so old ones stay browsable. With the switch on, the entry takes the displays' current
// texts, so it must be added before the displays change.
void CLapDlgBar2::AddHistory(const LapRows& rows) {
  if (!IsHistoryOn()) {
    historyBox_->setEnabled(!historyBox_->History().Empty());
    return;
  }
  SetHistoryTools(true);
  historyBox_->AddEntry(HistoryEntry(rows, elapsedDisplay_->Text().toStdString(),
                                     lapDisplay_->Text().toStdString()));
}

// Once the history is empty, the box and all three buttons grey out.
void CLapDlgBar2::DeleteHistory(bool all) {
  historyBox_->DeleteEntries(all);
  if (historyBox_->History().Empty()) SetHistoryTools(false);
}

// Label widths and size hints depend on font and style, so the whole layout is computed again.
void CLapDlgBar2::changeEvent(QEvent* event) {
  CInitDialogBar::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) LayOutControls();
}

// Three rows as in the bar's dialog layout: the displays with their labels, and right of them
// the history switch and box over the lap count; below, the auto-save switch, folder button and
// path. Widths follow the texts of the current font, so nothing is clipped.
void CLapDlgBar2::LayOutControls() {
  constexpr int kLeft = 4;
  constexpr int kTop = 5;
  constexpr int kGap = 4;
  const QFontMetrics fm = fontMetrics();
  // The text's advance in the current font plus two pixels.
  const auto labelWidth = [&fm](const QLabel* label) {
    return fm.horizontalAdvance(label->text()) + 2;
  };

  // Labels take the display height, so their centred text lines up with the digits; displays are
  // only moved and keep their own size.
  const int displayHeight = elapsedDisplay_->height();
  int x = kLeft;
  elapsedLabel_->setGeometry(x, kTop, labelWidth(elapsedLabel_), displayHeight);
  x += elapsedLabel_->width() + kGap;
  elapsedDisplay_->move(x, kTop);
  // Two gaps separate the label-display pairs. For example, label 50 and display 100 wide put the
  // display at 4+50+4 = 58 and the lap label at 58+100+8 = 166.
  x += elapsedDisplay_->width() + 2 * kGap;
  lapLabel_->setGeometry(x, kTop, labelWidth(lapLabel_), displayHeight);
  x += lapLabel_->width() + kGap;
  lapDisplay_->move(x, kTop);
  x += lapDisplay_->width() + 2 * kGap;

  // The history box and the lap count field end at the same x.
  const QSize check = historySwitch_->sizeHint();
  const QSize box = historyBox_->sizeHint();
  // Room for four digits, the field's maximum length, plus 14 pixels.
  const int countWidth = fm.horizontalAdvance(QStringLiteral("0000")) + 14;
  const int countHeight = lapCount_->sizeHint().height();
  const int countLabelWidth = labelWidth(lapCountLabel_);
  // The column is as wide as its wider row. Switch 50 + 4 + box 120 = 174 against label 60 + 4 +
  // field 40 = 104 gives 174, so the field sits right-aligned under the box's end.
  const int columnRight =
      x + std::max(check.width() + kGap + box.width(), countLabelWidth + kGap + countWidth);
  // The first row is as tall as its taller control, and each control is centred in it.
  const int firstRow = std::max(check.height(), box.height());
  historySwitch_->setGeometry(x, kTop + (firstRow - check.height()) / 2, check.width(),
                              check.height());
  const int boxLeft = x + check.width() + kGap;
  // The box takes all the room up to columnRight, which can be more than its size hint.
  historyBox_->setGeometry(boxLeft, kTop + (firstRow - box.height()) / 2, columnRight - boxLeft,
                           box.height());
  const int secondTop = kTop + firstRow + 3;
  lapCount_->setGeometry(columnRight - countWidth, secondTop, countWidth, countHeight);
  // Placed from the field leftwards, ending one gap before it.
  lapCountLabel_->setGeometry(lapCount_->x() - kGap - countLabelWidth, secondTop, countLabelWidth,
                              countHeight);

  x = columnRight + kGap;
  // The buttons sit side by side without gaps, centred in the first row, right of the column.
  for (QToolButton* button : historyButtons_) {
    const QSize size = button->sizeHint();
    button->setGeometry(x, kTop + (firstRow - size.height()) / 2, size.width(), size.height());
    x += size.width();
  }
  // The right end of the top rows, which gives the preferred width.
  const int right = x;

  // The auto-save row starts one gap below whichever is lower, the displays or the lap count row.
  const int rowTop = std::max(kTop + displayHeight, secondTop + countHeight) + kGap;
  const QSize autoSave = autoSaveSwitch_->sizeHint();
  const QSize folder = folderButton_->sizeHint();
  const int pathHeight = autoSavePath_->sizeHint().height();
  const int rowHeight = std::max({autoSave.height(), folder.height(), pathHeight});
  const auto centred = [&](int height) { return rowTop + (rowHeight - height) / 2; };
  autoSaveSwitch_->setGeometry(kLeft + 1, centred(autoSave.height()), autoSave.width(),
                               autoSave.height());
  // geometry().right() is the switch's last pixel, hence the +1.
  x = autoSaveSwitch_->geometry().right() + 1 + kGap;
  folderButton_->setGeometry(x, centred(folder.height()), folder.width(), folder.height());
  x += folder.width() + kGap;
  // Fills to the right margin of the present width, at least one pixel wide; resizeEvent keeps
  // this up as the width changes.
  autoSavePath_->setGeometry(x, centred(pathHeight), std::max(1, width() - kPathRightMargin - x),
                             pathHeight);

  // The width is the top rows plus the right margin; the height runs through the auto-save row
  // plus a gap.
  preferredSize_ = QSize(right + kPathRightMargin, rowTop + rowHeight + kGap);
  setMinimumHeight(preferredSize_.height());
  // Tells the parent layout that the size hint changed.
  updateGeometry();
}

}  // namespace kronlet
