/*
 * Tests CLapTableModel, the Qt table model over a CLapRecord, by driving the record directly and
 * watching what the model reports. Each fixture builds one AppSettings, a record over it and a
 * model over both, so record changes reach the model as signals and model.setData edits reach the
 * record. The tests check the row count and signal shapes under QAbstractItemModelTester, the
 * exact signals of one lap, headings and alignments, the name column's checkbox and editing, and
 * the colour and icon roles. WarningCollector turns the tester's warnings into a list the first
 * test checks.
 */
#include "widgets/results/lap_table_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QImage>
#include <QSignalSpy>
#include <string>
#include <vector>

#include "core/app/texts.h"

namespace kronlet {
namespace {

// A fixed clock value: 1704153600 seconds past kFileTimeUnixEpoch, scaled at 10,000,000 ticks per
// second, so stamped times never depend on the real clock.
constexpr FileTime kNineOClock = kFileTimeUnixEpoch + 1704153600ULL * 10000000ULL;

// Collects the warnings Qt reports (the model tester reports through them) while it lives.
class WarningCollector {
 public:
  // The handler is process-wide, so the previous one is kept here and put back by the destructor.
  WarningCollector() { previous_ = qInstallMessageHandler(&WarningCollector::Handle); }
  ~WarningCollector() { qInstallMessageHandler(previous_); }
  // A function-local static lets the static Handle reach it without an instance; it outlives each
  // collector, so callers clear it first.
  static std::vector<std::string>& Messages() {
    static std::vector<std::string> messages;
    return messages;
  }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Debug and info output is dropped; warnings and worse, which is where the tester reports, are
    // kept.
    if (type != QtDebugMsg && type != QtInfoMsg) Messages().push_back(message.toStdString());
  }
  QtMessageHandler previous_;
};

// NamedRows(3), for example, gives three default rows named ラップ1, ラップ2 and ラップ3 in the name
// column.
std::vector<LapRow> NamedRows(int count) {
  std::vector<LapRow> rows(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    rows[static_cast<std::size_t>(r)].texts[kColumnName] = "ラップ" + std::to_string(r + 1);
  }
  return rows;
}

class LapTableModelTest : public testing::Test {
 protected:
  AppSettings settings;
  // Members are built in declaration order, so settings exists before the record and the model
  // take references to it.
  CLapRecord record{settings, 0, 2, [] { return kNineOClock; }};
  CLapTableModel model{record, settings};
};

// The tester runs in Warning mode, so a broken model contract becomes a collected message checked
// at the end instead of an abort.
TEST_F(LapTableModelTest, StaysConsistentThroughEveryKindOfChange) {
  // Cleared first because the list is static and keeps messages from earlier tests.
  WarningCollector::Messages().clear();
  WarningCollector collector;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
  const auto expectRows = [&](const char* step) {
    EXPECT_EQ(model.rowCount(), record.RowCount()) << step;
  };

  record.EnsureLapRow(2);
  expectRows("ensure");
  record.ResetRunState(0);
  record.BeginRunRow(StartKind::Own, 0, "");
  // Four laps at 1000 to 4000, each passing the previous lap's value as its second argument.
  for (int lap = 1; lap <= 4; ++lap) record.RecordLap(lap * 1000u, (lap - 1) * 1000u, 0);
  record.FinishRun(5000, 4000, 0, kNineOClock);
  expectRows("run");
  record.AddNamedRow();
  record.SetName(0, "");
  record.SetChecked(1, false);
  record.Recalculate();
  record.ClearRowTimes(2);
  // Rows 1, 3 and 4 form two separate ranges, {1} and {3, 4}.
  record.DeleteRows({1, 3, 4});
  expectRows("delete");
  record.ReplaceRows(NamedRows(100));
  std::vector<int> scattered;
  // Every odd row from 1 to 99, 50 rows, each its own range because its neighbours stay.
  for (int r = 1; r < 100; r += 2) scattered.push_back(r);
  record.DeleteRows(scattered);  // many ranges: removed in one pass with a reset
  expectRows("scattered delete");
  record.ClearAllTimes();
  record.DeleteAllRows();
  expectRows("delete all");
  record.AddLapRow("x", CLapData(1000), true);
  expectRows("add");

  // An empty list means the tester found no contract breach at any step.
  EXPECT_THAT(WarningCollector::Messages(), testing::IsEmpty());
}

// A lap touches the finished row and the next one: one change of two rows, an insertion only
// when the run goes past the last row, and never a reset.
TEST_F(LapTableModelTest, ALapChangesTwoRows) {
  // 100 rows, so row 99 is the last and a lap there runs past the end.
  record.ReplaceRows(NamedRows(100));
  struct Case {
    int current;
    int inserted;  // the appended row, or -1
  };
  // At 50 the next row 51 exists, so nothing is inserted; at 99 the next row is 100, which must be
  // appended.
  for (const Case c : {Case{50, -1}, Case{99, 100}}) {
    SCOPED_TRACE(c.current);
    record.ResetRunState(c.current);
    record.BeginRunRow(StartKind::Own, 0, "");
    // The spies start after BeginRunRow, so only RecordLap's signals are counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy scroll(&model, &CLapTableModel::scrollRequested);

    record.RecordLap(1500, 0, 0);

    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>(), model.index(c.current, 0));
    // One dataChanged spans from column 0 of the finished row to the last column of the next row.
    EXPECT_EQ(changed[0][1].value<QModelIndex>(), model.index(c.current + 1, kLapColumnCount - 1));
    EXPECT_EQ(reset.count(), 0);
    if (c.inserted < 0) {
      EXPECT_EQ(inserted.count(), 0);
    } else {
      ASSERT_EQ(inserted.count(), 1);
      // rowsInserted carries (parent, first, last), so first and last both equal the appended row.
      EXPECT_EQ(inserted[0][1].toInt(), c.inserted);
      EXPECT_EQ(inserted[0][2].toInt(), c.inserted);
    }
    ASSERT_EQ(scroll.count(), 1);
    // The view is asked to scroll to the row the run moved on to.
    EXPECT_EQ(scroll[0][0].toInt(), c.current + 1);
    // The cell reads straight from the record's text for that row.
    EXPECT_EQ(model.index(c.current + 1, kColumnStart).data().toString(),
              QString::fromStdString(record.Row(c.current + 1).texts[kColumnStart]));
  }
}

// Columns 0 to 2 are left-aligned and 3 to 5 right-aligned, in the header and in the cells alike.
TEST_F(LapTableModelTest, HeadingsAndAlignments) {
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  const struct {
    int column;
    const char* heading;
    Qt::Alignment alignment;
  } cases[] = {{0, "ﾗｯﾌﾟ名称", left},   {1, "開始時刻", left},  {2, "終了時刻", left},
               {3, "ｽﾌﾟﾘｯﾄﾀｲﾑ", right}, {4, "ﾗｯﾌﾟﾀｲﾑ", right}, {5, "平均ﾗｯﾌﾟ", right}};
  // One row is needed so that index(0, column) is valid.
  record.AddLapRow("a", CLapData(), true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(model.headerData(c.column, Qt::Horizontal).toString(), QString::fromUtf8(c.heading));
    EXPECT_EQ(model.headerData(c.column, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              static_cast<int>(c.alignment));
    EXPECT_EQ(model.index(0, c.column).data(Qt::TextAlignmentRole).toInt(),
              static_cast<int>(c.alignment));
  }
}

TEST_F(LapTableModelTest, NameColumnCarriesCheckBoxAndEditableName) {
  record.AddLapRow("ラップ1", CLapData(1000), true);
  // Given a known text, so the rejected edit below can be seen to leave it unchanged.
  record.SetText(0, kColumnLap, "0:00:01.000");
  const QModelIndex name = model.index(0, kColumnName);
  const QModelIndex lap = model.index(0, kColumnLap);

  EXPECT_TRUE(model.flags(name) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.flags(name) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(model.flags(lap) & Qt::ItemIsEditable);
  EXPECT_EQ(name.data(Qt::CheckStateRole).toInt(), Qt::Checked);
  // Only the name column answers CheckStateRole; the others give an invalid QVariant, so no box is
  // drawn.
  EXPECT_FALSE(lap.data(Qt::CheckStateRole).isValid());

  EXPECT_TRUE(model.setData(name, Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_FALSE(record.Row(0).checked);
  EXPECT_TRUE(model.setData(name, QString(), Qt::EditRole));  // an empty name is a name too
  EXPECT_EQ(record.Row(0).texts[kColumnName], "");
  // The lap column is not editable, so setData refuses and the stored text stays.
  EXPECT_FALSE(model.setData(lap, QStringLiteral("9:99"), Qt::EditRole));
  EXPECT_EQ(record.Row(0).texts[kColumnLap], "0:00:01.000");
}

TEST_F(LapTableModelTest, RowColoursAndMeasuringMark) {
  // Read as 0x00BBGGRR, this is red 0x99, green 0x66, blue 0x33, as checked below.
  settings.lap.charColor = 0x00336699;  // 0x00BBGGRR
  record.ReplaceRows(NamedRows(4));
  record.SetRunning(1, true);

  const QColor cyan(221, 255, 255);
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    const QVariant background = model.index(r, kColumnSplit).data(Qt::BackgroundRole);
    // Even rows get the cyan background; odd rows leave it to the view.
    if (r % 2 == 0) {
      EXPECT_EQ(background.value<QBrush>().color(), cyan);
    } else {
      EXPECT_FALSE(background.isValid());
    }
    const QVariant text = model.index(r, kColumnLap).data(Qt::ForegroundRole);
    // Only the running row takes charColor as its text colour.
    if (r == 1) {
      EXPECT_EQ(text.value<QBrush>().color(), QColor(0x99, 0x66, 0x33));
    } else {
      EXPECT_FALSE(text.isValid());
    }
  }

  const QImage ordinary = model.index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
  const QImage running = model.index(1, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
  ASSERT_EQ(ordinary.size(), QSize(16, 16));
  ASSERT_EQ(running.size(), QSize(16, 16));
  int opaqueOrdinary = 0;
  int opaqueRunning = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      opaqueOrdinary += qAlpha(ordinary.pixel(x, y)) > 0;
      opaqueRunning += qAlpha(running.pixel(x, y)) > 0;
    }
  }
  // The ordinary row's 16×16 icon is fully transparent, while the running row's mark fills more
  // than 60 pixels.
  EXPECT_EQ(opaqueOrdinary, 0);
  EXPECT_GT(opaqueRunning, 60);
  EXPECT_FALSE(model.index(0, kColumnStart).data(Qt::DecorationRole).isValid());
}

}  // namespace
}  // namespace kronlet
