// Copy and paste of laps between measurement windows of a main window, and inside the name editor.
#include "widgets/results/lap_clipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/app/commands.h"
#include "core/app/settings_store.h"
#include "support/main_frame_fixture.h"
#include "widgets/app/main_frame.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/history_combo_box.h"
#include "widgets/measure/lap_dlg_bar.h"
#include "widgets/results/lap_list_view.h"

namespace kronlet {
namespace {

using test_support::ProcessUntil;

// The lap format's MIME name as a QString, used to read the rows' private copy on the system
// clipboard, which sits next to their readable text.
const QString kMime = QString::fromLatin1(kLapsMimeType);

// The system clipboard is process-wide, so the constructor clears it and no test sees laps or text
// that another test left there.
class LapClipboardTest : public test_support::MainFrameFixture {
 protected:
  LapClipboardTest() { QGuiApplication::clipboard()->clear(); }

  // Returns the frame held in frame_ when there is one, else the one ShownFrame(900, 600) gives;
  // every command in these tests goes through it.
  CMainFrame& Frame() { return frame_ ? *frame_ : ShownFrame(900, 600); }
  // A new measurement window, active.
  CChildFrame2& NewWindow() {
    CChildFrame2* child = Frame().NewMeasurementWindow();
    QApplication::processEvents();
    return *child;
  }

  // A finished row: start and end clock texts, the lap as its own split until a recalculation.
  static void AddLap(CLapRecord& record, const std::string& name, TimeMs lap, bool checked) {
    // AddLapRow returns the new row's index. The row gets a fixed start and end text, and its lap
    // is also passed as its split, so AddLap(record, "b", 2000, ...) shows split 0:00:02.000 until
    // Recalculate sums the measured laps.
    const int r = record.AddLapRow(name, CLapData(), checked);
    record.SetText(r, kColumnStart, "09:00:00");
    TimeMs split = lap;
    record.FillLapRow(r, "09:00:10", lap, split);
  }
  static void Select(CChildFrame2& window, const std::vector<int>& rows) {
    CListCtrlLap& list = window.View().List();
    // Clearing first makes the given rows the whole selection; the Rows flag selects every column,
    // and the current index is left unchanged.
    list.selectionModel()->clearSelection();
    for (const int r : rows) {
      list.selectionModel()->select(list.model()->index(r, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  static QLineEdit* OpenNameEditor(CChildFrame2& window, int row, const QString& text) {
    Select(window, {row});
    CListCtrlLap& list = window.View().List();
    // NoUpdate makes the row current without touching the selection just made. When no editor
    // opens, the result is nullptr and no text is set.
    list.selectionModel()->setCurrentIndex(list.model()->index(row, 0), QItemSelectionModel::NoUpdate);
    window.OnCommand(CommandId::RenameLap);
    auto* editor = qobject_cast<QLineEdit*>(list.NameEditor());
    if (editor != nullptr) editor->setText(text);
    return editor;
  }
  static QByteArray ClipboardLapBytes() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // An empty array means either no clipboard data or data without the lap format.
    return data != nullptr ? data->data(kMime) : QByteArray();
  }
  // setText replaces the whole clipboard content, so any lap format put there earlier is gone.
  static void PutText(const QString& text) { QGuiApplication::clipboard()->setText(text); }


};

// The copied text shows the source's recalculated values: ラップ2 has split 61000 + 62500 = 123500 ms
// and average 123500 / 2 = 0:01:01.750, and ラップ4 has split 186750 ms and average 186750 / 3 =
// 0:01:02.250, because ゴール has no lap data and does not count.
TEST_F(LapClipboardTest, RowsPastedIntoAnotherWindowKeepCheckMarksAndGetTheirSplits) {
  CChildFrame2& source = NewWindow();
  AddLap(source.Record(), "ラップ1", 61000, true);
  AddLap(source.Record(), "ラップ2", 62500, false);
  source.Record().AddLapRow("ゴール", CLapData(), true);
  AddLap(source.Record(), "ラップ4", 63250, true);
  source.Record().Recalculate();
  Select(source, {1, 2, 3});
  Frame().OnCommand(CommandId::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QStringLiteral("ﾗｯﾌﾟ名称\t開始時刻\t終了時刻\tｽﾌﾟﾘｯﾄﾀｲﾑ\tﾗｯﾌﾟﾀｲﾑ\t平均ﾗｯﾌﾟ\r\n"
                           "ラップ2\t09:00:00\t09:00:10\t0:02:03.500\t0:01:02.500\t0:01:01.750\r\n"
                           "ゴール\t\t\t\t\t\r\n"
                           "ラップ4\t09:00:00\t09:00:10\t0:03:06.750\t0:01:03.250\t0:01:02.250\r\n"));

  settings_.lap.precision = 2;  // the target window shows tenths
  CChildFrame2& target = NewWindow();
  for (int i = 0; i < 5; ++i) target.Record().AddNamedRow();
  ASSERT_TRUE(Frame().IsCommandEnabled(CommandId::Paste));
  Frame().OnCommand(CommandId::Paste);

  const CLapRecord& pasted = target.Record();
  ASSERT_EQ(pasted.RowCount(), 3) << "the five rows are replaced";
  struct Expected {
    const char* name;
    bool checked;
    bool measured;
    const char* split;
    const char* lap;
    const char* average;
  };
  // Splits are recalculated over the pasted rows alone: ラップ2 is now the first measured row, so its
  // split and average equal its lap, and ラップ4's split is 62500 + 63250 = 125750 ms. Check marks
  // come from the source.
  const Expected expected[] = {{"ラップ2", false, true, "0:01:02.5", "0:01:02.5", "0:01:02.5"},
                               {"ゴール", true, false, "", "", ""},
                               {"ラップ4", true, true, "0:02:05.7", "0:01:03.2", "0:01:02.9"}};
  for (int r = 0; r < 3; ++r) {
    const LapRow& row = pasted.Row(r);
    const Expected& e = expected[r];
    EXPECT_EQ(row.texts[kColumnName], e.name) << r;
    EXPECT_EQ(row.checked, e.checked) << r;
    EXPECT_EQ(row.data.IsMeasured(), e.measured) << r;
    EXPECT_EQ(row.texts[kColumnSplit], e.split) << r;
    EXPECT_EQ(row.texts[kColumnLap], e.lap) << r;
    EXPECT_EQ(row.texts[kColumnAverage], e.average) << r;
  }
  EXPECT_EQ(pasted.Row(0).texts[kColumnStart], "09:00:00");
  EXPECT_EQ(pasted.Row(0).texts[kColumnEnd], "09:00:10");
  EXPECT_EQ(pasted.Row(1).texts[kColumnStart], "") << "a named-only row brings its name only";
}

// Only the second paste, made with the switch on, adds an entry. The second paste replaces the
// first paste's rows. b was left with split 2000 by AddLap, and its record holds 1000 + 2000 ms.
TEST_F(LapClipboardTest, APasteBecomesAHistoryEntryWhenTheHistorySwitchIsOn) {
  CChildFrame2& source = NewWindow();
  AddLap(source.Record(), "a", 1000, true);
  AddLap(source.Record(), "b", 2000, false);
  Select(source, {0, 1});
  Frame().OnCommand(CommandId::Copy);

  CChildFrame2& target = NewWindow();
  const CHistoryComboBox& box = *target.Bar().HistoryBox();
  auto* historySwitch = target.Bar().findChild<QCheckBox*>(QStringLiteral("historySwitch"));
  ASSERT_NE(historySwitch, nullptr);
  historySwitch->setChecked(false);
  Frame().OnCommand(CommandId::Paste);
  EXPECT_TRUE(box.History().Empty());
  historySwitch->setChecked(true);
  Frame().OnCommand(CommandId::Paste);
  ASSERT_EQ(box.History().Count(), 1);
  const std::vector<CHistoryData>& records = box.History().Entry(0).Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].name, "b");
  EXPECT_EQ(records[1].check, 0);
  EXPECT_EQ(records[1].splitText, "0:00:03.000") << "the entry is made after the recalculation";
  EXPECT_TRUE(box.isEnabled());
}

TEST_F(LapClipboardTest, ReadableTextFollowsTheDisplayedColumnsAndPrivateTextTheLogicalOnes) {
  CChildFrame2& window = NewWindow();
  AddLap(window.Record(), "a", 1000, true);
  window.Record().AddLapRow("b", CLapData(), true);
  AddLap(window.Record(), "c", 3000, false);
  // The lap column is moved to display position 0 before rows 0 and 2 are copied. Row 1, which is
  // named only, is not copied.
  QHeaderView* header = window.View().List().horizontalHeader();
  header->moveSection(header->visualIndex(kColumnLap), 0);
  Select(window, {0, 2});
  Frame().OnCommand(CommandId::Copy);

  // The readable text follows the display order and ends with CR LF, so splitting it gives the
  // header, two rows and an empty last piece.
  const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ﾗｯﾌﾟﾀｲﾑ\tﾗｯﾌﾟ名称\t"))) << lines[0].toStdString();
  EXPECT_EQ(lines[1], QStringLiteral("0:00:01.000\ta\t09:00:00\t09:00:10\t0:00:01.000\t"));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("0:00:03.000\tc\t")));
  EXPECT_EQ(lines[3], QString());
  // The private format keeps the logical column order, ends each row with LF and adds the check
  // mark as 1 or 0. The averages stay empty because no recalculation ran.
  EXPECT_EQ(ClipboardLapBytes().toStdString(),
            "a\t09:00:00\t09:00:10\t0:00:01.000\t0:00:01.000\t\t1\n"
            "c\t09:00:00\t09:00:10\t0:00:03.000\t0:00:03.000\t\t0\n");
}

// Copy needs a measurement window with selected rows. Paste needs the lap format on the clipboard,
// not only text, and no run in progress.
TEST_F(LapClipboardTest, EnableRulesOfCopyAndPaste) {
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Copy)) << "no measurement window";
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Paste));
  CChildFrame2& window = NewWindow();
  window.Record().AddNamedRow();
  window.Record().AddNamedRow();

  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Copy)) << "nothing selected";
  Select(window, {1});
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::Copy));

  PutText(QStringLiteral("plain text from another program"));
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Paste)) << "plain text holds no laps";
  Frame().OnCommand(CommandId::Copy);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::Paste));

  Frame().OnCommand(CommandId::Start);
  // Events are processed until row 0 is marked running, and only then are the rules checked.
  ProcessUntil([&] { return window.Record().Row(0).running; });
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Paste)) << "not while measuring";
  window.OnCommand(CommandId::Paste);
  EXPECT_TRUE(window.Record().Row(0).running) << "a paste that bypasses the menus leaves the run alone";
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::Copy)) << "copying is allowed during a run";
  Frame().OnCommand(CommandId::Stop);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::Paste));
}

// The lap format is absent, empty and without any line feed, in turn. PasteLaps is called on the
// view directly, past the enable rules.
TEST_F(LapClipboardTest, APasteThatBringsNoLapsLeavesTheListAsItIs) {
  CChildFrame2& window = NewWindow();
  window.Record().AddNamedRow();
  window.Record().AddNamedRow();
  const auto put = [](const QByteArray& laps) {
    // The clipboard takes ownership of the QMimeData. QByteArray() is null and leaves the format
    // out, while QByteArray("") is empty but present.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("text"));
    if (!laps.isNull()) data->setData(kMime, laps);
    QGuiApplication::clipboard()->setMimeData(data);
  };
  for (const QByteArray& laps : {QByteArray(), QByteArray(""), QByteArray("no line feed")}) {
    put(laps);
    window.View().PasteLaps();
    EXPECT_EQ(window.Record().RowCount(), 2) << laps.isNull() << laps.toStdString();
  }
}

TEST_F(LapClipboardTest, InsideTheNameEditorCopyAndPasteActOnTheEditorOnly) {
  CChildFrame2& window = NewWindow();
  window.Record().AddNamedRow();
  window.Record().AddNamedRow();
  Select(window, {0, 1});
  Frame().OnCommand(CommandId::Copy);
  const QByteArray copiedLaps = ClipboardLapBytes();
  ASSERT_FALSE(copiedLaps.isEmpty());

  QLineEdit* editor = OpenNameEditor(window, 1, QStringLiteral("Lap name"));
  ASSERT_NE(editor, nullptr);
  editor->deselect();
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Copy)) << "the editor has no selection";
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::Paste)) << "the copied rows are also plain text";
  // Selecting 4 characters from position 4 of "Lap name" picks "name". Copying it writes plain
  // text only, so the lap format leaves the clipboard.
  editor->setSelection(4, 4);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::Copy));
  Frame().OnCommand(CommandId::Copy);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("name"));
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(kMime));

  editor->setCursorPosition(0);
  Frame().OnCommand(CommandId::Paste);
  EXPECT_EQ(editor->text(), QStringLiteral("nameLap name"));
  EXPECT_EQ(window.Record().RowCount(), 2) << "the rows stay as they are";

  QGuiApplication::clipboard()->clear();
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Paste)) << "nothing to paste into the editor";

  // During a run the editor takes the keys all the same.
  Frame().OnCommand(CommandId::Start);
  ProcessUntil([&] { return window.Record().Row(0).running; });
  editor = OpenNameEditor(window, 1, QStringLiteral("Lap"));
  ASSERT_NE(editor, nullptr);
  PutText(QStringLiteral("X"));
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::Paste)) << "the editor takes text during a run";
  editor->setFocus();
  editor->setCursorPosition(editor->text().size());
  // The keys go to the editor itself: Ctrl+V appends X at the cursor and Ctrl+C copies the
  // selected text, and neither touches the rows.
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(editor->text(), QStringLiteral("LapX"));
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("LapX"));
  EXPECT_EQ(window.Record().RowCount(), 2);
  Frame().OnCommand(CommandId::Stop);
}

// Ctrl+C on the focused list copies every selected row, so the lap format holds one LF per row. On
// the target, the pasted row 1's split is recalculated to 1000 + 2000 ms.
TEST_F(LapClipboardTest, KeysOnTheListCopyAndPasteRows) {
  CChildFrame2& source = NewWindow();
  AddLap(source.Record(), "a", 1000, false);
  AddLap(source.Record(), "b", 2000, true);
  Select(source, {0, 1});
  CListCtrlLap& list = source.View().List();
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ClipboardLapBytes().count('\n'), 2) << "both rows, not the current cell's text";

  CChildFrame2& target = NewWindow();
  target.View().List().setFocus();
  QTest::keyClick(&target.View().List(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(target.Record().RowCount(), 2);
  EXPECT_FALSE(target.Record().Row(0).checked);
  EXPECT_EQ(target.Record().Row(1).texts[kColumnSplit], "0:00:03.000");
}

// Destroying the main frame through frame_ removes the lap format but leaves the copied readable
// text on the clipboard.
TEST_F(LapClipboardTest, ClosingTheProgramTakesTheLapsOffTheClipboardButKeepsTheText) {
  CChildFrame2& window = NewWindow();
  window.Record().AddNamedRow();
  Select(window, {0});
  Frame().OnCommand(CommandId::Copy);
  const QString text = QGuiApplication::clipboard()->text();
  ASSERT_TRUE(ClipboardHasLaps());
  frame_.reset();
  EXPECT_FALSE(ClipboardHasLaps());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
}

}  // namespace
}  // namespace kronlet
