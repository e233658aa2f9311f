/*
 * Tests the run history. HistoryList keeps a bounded, oldest-first list of HistoryEntry snapshots
 * with one selected index, and deleting from it tells which entry should be loaded next.
 * HistoryEntry turns a set of lap rows into CHistoryData records and back. Helpers tag each entry
 * by the name of its single row, so list contents compare as strings. The entry tests round-trip a
 * finished run that has an unchecked row and an unmeasured row.
 */
#include "core/measure/history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kronlet {
namespace {

// Sets only the name column and the check mark; the other texts and the lap data stay default.
LapRow MakeRow(const std::string& name, bool checked) {
  LapRow row;
  row.texts[kColumnName] = name;
  row.checked = checked;
  return row;
}

// An entry recognised by the name of its only row.
HistoryEntry Tagged(const std::string& tag) { return HistoryEntry(LapRows{MakeRow(tag, true)}, tag, tag); }

// Reads the first record's name of each entry, which for Tagged entries is the tag. This gives the
// list contents oldest first in a comparable form.
std::vector<std::string> Tags(const HistoryList& list) {
  std::vector<std::string> tags;
  for (int i = 0; i < list.Count(); ++i) tags.push_back(list.Entry(i).Records().at(0).name);
  return tags;
}

// One scripted step on the list; Delete and DeleteAll ignore arg.
struct Op {
  enum Kind { Add, Select, Delete, DeleteAll } kind;
  int arg = 0;  // Add: tag number; Select: index
};

struct ListCase {
  const char* what;
  int capacity;
  std::vector<Op> ops;
  std::vector<std::string> tags;  // the entries left, oldest first
  // The index expected from Selected(), where -1 stands for no selection.
  int selected;
  int loaded;  // what the last delete returned
};

TEST(HistoryList, CapacityDeleteAndSelection) {
  const auto add = [](int n) {
    std::vector<Op> ops;
    for (int i = 1; i <= n; ++i) ops.push_back({Op::Add, i});
    return ops;
  };
  // Appends more steps to a copy of a script, so add(n) can be followed by selects and deletes.
  const auto then = [](std::vector<Op> ops, std::initializer_list<Op> more) {
    ops.insert(ops.end(), more);
    return ops;
  };
  // Worked rows: with capacity 3, adding 1 to 4 drops "1" and selects the newest, index 2. A
  // capacity of 0 or less still holds one entry. Deleting the selected index 1 of {1, 2, 3} leaves
  // {1, 3} and returns 1, the entry that moved up. After add(3) the newest is selected, so a plain
  // Delete removes "3" and returns the new last, 1.
  const ListCase cases[] = {
      {"four runs into three places drop the first", 3, add(4), {"2", "3", "4"}, 2, -1},
      {"capacity one keeps the newest", 1, add(2), {"2"}, 0, -1},
      {"capacity zero keeps one", 0, add(2), {"2"}, 0, -1},
      {"negative capacity keeps one", -5, add(3), {"3"}, 0, -1},
      {"delete the middle: the next one moves up and is loaded", 3,
       then(add(3), {{Op::Select, 1}, {Op::Delete}}), {"1", "3"}, 1, 1},
      {"delete the last: the new last is loaded", 3, then(add(3), {{Op::Delete}}), {"1", "2"}, 1, 1},
      {"delete the first", 3, then(add(3), {{Op::Select, 0}, {Op::Delete}}), {"2", "3"}, 0, 0},
      {"delete the only one: nothing to load", 3, then(add(1), {{Op::Delete}}), {}, -1, -1},
      {"delete all loads nothing", 3, then(add(3), {{Op::Select, 0}, {Op::DeleteAll}}), {}, -1, -1},
      {"delete without a selection does nothing", 3, then(add(2), {{Op::Select, -1}, {Op::Delete}}),
       {"1", "2"}, -1, -1},
      {"delete on an empty list", 3, {{Op::Delete}}, {}, -1, -1},
      {"delete all on an empty list", 3, {{Op::DeleteAll}}, {}, -1, -1},
      {"a selection outside the list is ignored", 3, then(add(2), {{Op::Select, 2}, {Op::Select, -2}}),
       {"1", "2"}, 1, -1},
      {"after a delete the list has room again", 3,
       then(add(3), {{Op::Select, 0}, {Op::Delete}, {Op::Add, 4}}), {"2", "3", "4"}, 2, 0},
      {"full again after a delete: the oldest goes", 3,
       then(add(3), {{Op::Select, 0}, {Op::Delete}, {Op::Add, 4}, {Op::Add, 5}}), {"3", "4", "5"}, 2, 0},
      {"delete all, then fill again", 2, then(add(2), {{Op::DeleteAll}, {Op::Add, 7}, {Op::Add, 8}, {Op::Add, 9}}),
       {"8", "9"}, 1, -1},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    HistoryList list(c.capacity);
    // Starts at -1 so that scripts without a delete expect -1.
    int loaded = -1;
    for (const Op& op : c.ops) {
      switch (op.kind) {
        case Op::Add: list.Add(Tagged(std::to_string(op.arg))); break;
        case Op::Select: list.Select(op.arg); break;
        case Op::Delete: loaded = list.Delete(false); break;
        case Op::DeleteAll: loaded = list.Delete(true); break;
      }
      // Checked after every step. Since capacity 0 or less still keeps one entry, Capacity() must
      // report at least one there.
      EXPECT_LE(list.Count(), list.Capacity());
    }
    EXPECT_EQ(Tags(list), c.tags);
    EXPECT_EQ(list.Selected(), c.selected);
    EXPECT_EQ(loaded, c.loaded);
    // Empty() must agree with the expected list of tags.
    EXPECT_EQ(list.Empty(), c.tags.empty());
  }
}

// ItemText turns a zero-based index into the one-based label.
TEST(HistoryList, ItemsAreNumberedFromOne) {
  EXPECT_EQ(HistoryList::ItemText(0), "1");
  EXPECT_EQ(HistoryList::ItemText(1), "2");
  EXPECT_EQ(HistoryList::ItemText(98), "99");
}

// A finished run: two measured laps (the second unchecked) and a row the run never reached.
LapRows FinishedRun() {
  LapRows rows;
  LapRow first = MakeRow("ラップ1", true);
  // The six texts fill the columns in order. The value 1230 matches the lap text 00:00:01.23.
  first.texts = {"ラップ1", "10:00:00.00", "10:00:01.23", "00:00:01.23", "00:00:01.23", "00:00:01.23"};
  first.data = CLapData(1230);
  rows.push_back(first);
  // Unchecked, so its record's check must come out as 0.
  LapRow second = MakeRow("ラップ2", false);
  second.texts = {"ラップ2", "10:00:01.23", "10:00:04.56", "00:00:04.56", "00:00:03.33", "00:00:02.28"};
  second.data = CLapData(3330);
  rows.push_back(second);
  LapRow unmeasured = MakeRow("ラップ3", true);
  // Given a value, then cleared. Its record keeps measured 0, and Rows() brings it back with value
  // 0.
  unmeasured.data = CLapData(999);
  unmeasured.data.ClearMeasured();  // a value from an earlier run that no longer counts
  rows.push_back(unmeasured);
  return rows;
}

// An entry copies every column text, the check as 0 or 1, the measured flag and the raw value into
// its records. It stamps each record with the entry's elapsed and lap displays.
TEST(HistoryEntry, RecordsKeepEveryFieldAndTheDisplays) {
  const HistoryEntry entry(FinishedRun(), "00:00:04.56", "00:00:03.33");
  ASSERT_EQ(entry.Records().size(), 3u);
  const CHistoryData& r = entry.Records()[1];
  EXPECT_EQ(r.check, 0);
  EXPECT_EQ(r.name, "ラップ2");
  EXPECT_EQ(r.startClock, "10:00:01.23");
  EXPECT_EQ(r.endClock, "10:00:04.56");
  EXPECT_EQ(r.splitText, "00:00:04.56");
  EXPECT_EQ(r.lapText, "00:00:03.33");
  EXPECT_EQ(r.averageText, "00:00:02.28");
  EXPECT_EQ(r.measured, 1u);
  EXPECT_EQ(r.ms, 3330u);
  EXPECT_EQ(entry.Records()[0].check, 1);
  EXPECT_EQ(entry.Records()[2].measured, 0u);
  for (const CHistoryData& record : entry.Records()) {
    EXPECT_EQ(record.elapsedDisplay, "00:00:04.56");
    EXPECT_EQ(record.lapDisplay, "00:00:03.33");
  }
  EXPECT_EQ(entry.ElapsedDisplay(), "00:00:04.56");
  EXPECT_EQ(entry.LapDisplay(), "00:00:03.33");
}

// Rows() rebuilds lap rows from the records. The texts, checks and measured flags come back,
// running is cleared, and the value 3330 splits into 3 seconds and 330 ms.
TEST(HistoryEntry, RowsComeBackAsTheyWere) {
  const LapRows original = FinishedRun();
  const std::vector<LapRow> restored = HistoryEntry(original, "e", "l").Rows();
  ASSERT_EQ(restored.size(), original.size());
  for (std::size_t i = 0; i < restored.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(restored[i].texts, original[i].texts);
    EXPECT_EQ(restored[i].checked, original[i].checked);
    EXPECT_FALSE(restored[i].running);
    EXPECT_EQ(restored[i].data.IsMeasured(), original[i].data.IsMeasured());
  }
  EXPECT_EQ(restored[0].data.Value(), 1230u);
  EXPECT_EQ(restored[1].data.Value(), 3330u);
  EXPECT_EQ(restored[1].data.Seconds(), 3);
  EXPECT_EQ(restored[1].data.Millis(), 330);
  EXPECT_EQ(restored[2].data.Value(), 0u) << "an unmeasured row comes back with a fresh record";
}

// With no rows there are no records. ElapsedDisplay and LapDisplay then return empty strings, even
// though displays were passed in.
TEST(HistoryEntry, AnEntryWithoutRows) {
  const HistoryEntry entry(LapRows{}, "00:00:01.00", "00:00:01.00");
  EXPECT_TRUE(entry.Records().empty());
  EXPECT_TRUE(entry.Rows().empty());
  EXPECT_EQ(entry.ElapsedDisplay(), "");
  EXPECT_EQ(entry.LapDisplay(), "");
}

}  // namespace
}  // namespace kronlet
