// The run journal without files: what the recorder writes, what the reader keeps of damaged
// journals, and what the replay rebuilds.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/measure/journal_format.h"
#include "core/measure/journal_recorder.h"
#include "core/measure/journal_replay.h"
#include "journal_window.h"

namespace kronlet {
namespace {

using test_support::ExpectSameRows;
using test_support::ExpectSameState;
using test_support::JournalWindow;
using test_support::Replayed;
using test_support::ReplayJournal;
using test_support::WindowState;

// Crc32c takes a running value as its optional second argument. Feeding the result for the first
// 13 bytes into the checksum of the rest must therefore equal the checksum of the whole text. A
// split at 13 is not on an 8-byte boundary. Empty input gives 0.
TEST(JournalFormat, ChecksumIsCrc32c) {
  // The check value of the Castagnoli polynomial, and a text longer than one 8-byte slice.
  EXPECT_EQ(Crc32c("123456789"), 0xE3069283u);
  EXPECT_EQ(Crc32c(""), 0u);
  const std::string text = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(Crc32c(text), 0x22620404u);
  EXPECT_EQ(Crc32c(text.substr(13), Crc32c(text.substr(0, 13))), Crc32c(text));
}

// A random use of a window: runs with laps, suspensions and stops, edits of every kind, pastes,
// history picks and deletions, renames and saves. Each step leaves the window's state behind.
struct Session {
  // The whole journal written during the session, which each recorded length cuts into a prefix.
  std::string bytes;
  std::vector<WindowState> states;   // after the window opened, then after each step
  std::vector<std::size_t> lengths;  // journal length at the same moments
};

// Performs one random action. While a run is going, only run actions are picked: one in six
// toggles suspend and resume, one in six stops, four in six record a lap. Otherwise one of
// fourteen edit, history or start actions is picked. Start takes two of the fourteen cases, and
// case 13 and up deletes all rows.
void RandomStep(JournalWindow& w, std::mt19937& random) {
  CLapRecord& record = w.record();
  // Gives 0 to n-1 by taking the generator's value modulo n. n must be positive, which is why the
  // picks over rows or history are guarded by a count above zero.
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int rows = record.RowCount();
  if (w.running()) {
    switch (pick(6)) {
      case 0: w.suspended() ? w.Resume() : w.Suspend(); return;
      case 1: w.Stop(static_cast<TimeMs>(500 + pick(90000))); return;
      default: w.Lap(static_cast<TimeMs>(1 + pick(120000))); return;
    }
  }
  switch (pick(14)) {
    case 0:
    // Usually starts from row 0. One time in three, when rows exist, it starts from a random row
    // instead.
    case 1: w.Start(rows > 0 && pick(3) == 0 ? pick(rows) : 0); return;
    case 2:
      if (rows > 0) record.SetName(pick(rows), "名前" + std::to_string(pick(1000)));
      return;
    case 3:
      if (rows > 0) record.SetChecked(pick(rows), pick(2) == 0);
      return;
    case 4:
      // A correction: the lap's value and text change, then everything is recalculated.
      if (rows > 0) {
        const int r = pick(rows);
        const CLapData data(static_cast<TimeMs>(pick(5000000)));
        record.SetLapData(r, data);
        // The text is written in the record's lap precision, so text and value agree before
        // Recalculate.
        record.SetText(r, kColumnLap, data.Text(record.lapPrecision()));
        record.Recalculate();
      }
      return;
    case 5: record.AddNamedRow(); return;
    case 6: {
      // Each row is marked for deletion with a chance of one in three, so the list may be empty.
      std::vector<int> doomed;
      for (int r = 0; r < rows; ++r) {
        if (pick(3) == 0) doomed.push_back(r);
      }
      record.DeleteRows(doomed);
      return;
    }
    case 7: {
      // A paste or an opened file: the rows are replaced.
      std::vector<LapRow> pasted(static_cast<std::size_t>(pick(8) == 0 ? 100 : pick(6)));
      for (LapRow& row : pasted) {
        row.texts[kColumnName] = "貼付" + std::to_string(pick(100));
        row.texts[kColumnLap] = FormatLapText(static_cast<TimeMs>(pick(100000)), 1);
        row.data = CLapData(ParseTimeText(row.texts[kColumnLap]));
        row.checked = pick(2) == 0;
      }
      record.ReplaceRows(std::move(pasted));
      return;
    }
    case 8:
      // Only picks when the history has entries, since pick(0) would take a modulo by zero.
      if (w.history().Count() > 0) w.SelectHistory(pick(w.history().Count()));
      return;
    // DeleteHistory(true) is the form that removes all entries, used here one time in four.
    case 9: w.DeleteHistory(pick(4) == 0); return;
    case 10: w.Rename("計測" + std::to_string(pick(50))); return;
    case 11: w.recorder().ResultsSaved(); return;
    case 12: record.ClearAllTimes(); return;
    default: record.DeleteAllRows(); return;
  }
}

// Runs the random steps against a window that writes into s.bytes. It records the state and
// journal length after opening and after each step, so every prefix can be checked against the
// state it must rebuild.
Session RandomSession(unsigned seed, int steps) {
  Session s;
  std::mt19937 random(seed);
  JournalWindow w(s.bytes);
  s.states.push_back(w.State());
  s.lengths.push_back(s.bytes.size());
  for (int i = 0; i < steps; ++i) {
    RandomStep(w, random);
    s.states.push_back(w.State());
    s.lengths.push_back(s.bytes.size());
  }
  return s;
}

// For 40 seeds of 120 steps, replays the journal cut at each step's recorded length. The replay
// must have no problem and must give exactly that step's state. It returns at the first failure so
// one bad seed does not flood the output.
TEST(Journal, EveryStepOfRandomUseIsRebuiltExactly) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Session s = RandomSession(seed, 120);
    for (std::size_t step = 0; step < s.states.size(); ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      const Replayed replayed = ReplayJournal(std::string_view(s.bytes).substr(0, s.lengths[step]));
      ASSERT_FALSE(replayed.problem.has_value());
      ExpectSameState(s.states[step], test_support::StateOf(replayed.window), false);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// The constructor's 3, 2 and 7 come back as the settings, with 7 also as the history capacity. The
// lap of 61500 ms shows as "0:01:01", so the fraction is dropped at this precision. The elapsed
// 61500 + 1999 = 63499 ms shows as "0000:01:03". lastEvent is opened plus those 63499 ms at 10000
// units per millisecond.
TEST(Journal, RowsOfAPrecisionAndTheWindowSettingsComeBack) {
  std::string bytes;
  JournalWindow w(bytes, 3, 2, 7, "決勝");
  w.Start();
  w.Lap(61500);
  w.Stop(1999);
  const Replayed replayed = ReplayJournal(bytes);
  EXPECT_EQ(replayed.window.settings, (JournalWindowSettings{3, 2, 7}));
  EXPECT_EQ(replayed.window.title, "決勝");
  EXPECT_EQ(replayed.window.history.Capacity(), 7);
  EXPECT_EQ(replayed.window.rows.at(0).texts[kColumnLap], "0:01:01");
  EXPECT_EQ(replayed.window.elapsedDisplay, "0000:01:03");
  EXPECT_EQ(replayed.window.opened, test_support::kJournalEpoch + 9 * 3600 * test_support::kJournalSecond);
  EXPECT_EQ(replayed.window.lastEvent, replayed.window.opened + 63499 * 10000ULL);
}

// A journal that ends during a run shows the run stopped at its last recorded event.
TEST(Journal, ARunCutOffIsShownStoppedAtItsLastEvent) {
  struct Case {
    const char* what;
    std::function<void(JournalWindow&)> use;
    bool cutOff;
    std::string elapsed;
    std::string lap;
  };
  // Worked numbers: laps of 1004 and 62008 give an elapsed 63012 ms, shown "01:03.01", and the
  // last lap "01:02.01". Suspended after one lap of 1004, elapsed shows 1.00 and lap 0. A stopped
  // run of 2500 + 1250 shows 3.75 and 1.25 and is not cut off. Starting again from row 2 after a
  // stopped run leaves both displays at zero.
  const Case cases[] = {
      {"after two laps: the displays show the last lap",
       [](JournalWindow& w) {
         w.Start();
         w.Lap(1004);
         w.Lap(62008);
       },
       true, "0000:01:03.01", "0000:01:02.01"},
      {"suspended: the displays stay frozen at the suspension",
       [](JournalWindow& w) {
         w.Start();
         w.Lap(1004);
         w.Suspend();
       },
       true, "0000:00:01.00", "0000:00:00.00"},
      {"resumed after a suspension, no lap since: the last lap",
       [](JournalWindow& w) {
         w.Start();
         w.Lap(3000);
         w.Suspend();
         w.Resume();
       },
       true, "0000:00:03.00", "0000:00:03.00"},
      {"no lap yet: zero", [](JournalWindow& w) { w.Start(); }, true, "0000:00:00.00", "0000:00:00.00"},
      {"started from a later row: the row above belongs to an earlier run",
       [](JournalWindow& w) {
         w.Start();
         w.Lap(5000);
         w.Lap(5000);
         w.Stop(5000);
         w.Start(2);
       },
       true, "0000:00:00.00", "0000:00:00.00"},
      {"stopped: the final displays",
       [](JournalWindow& w) {
         w.Start();
         w.Lap(2500);
         w.Stop(1250);
       },
       false, "0000:00:03.75", "0000:00:01.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes;
    JournalWindow w(bytes);
    c.use(w);
    const Replayed replayed = ReplayJournal(bytes);
    EXPECT_EQ(replayed.window.runCutOff, c.cutOff);
    EXPECT_EQ(replayed.window.elapsedDisplay, c.elapsed);
    EXPECT_EQ(replayed.window.lapDisplay, c.lap);
    // Every row as shown, only without the measuring mark.
    std::vector<LapRow> expected(w.record().Rows().begin(), w.record().Rows().end());
    // The replay clears the measuring mark, so the expected rows drop it before comparing.
    for (LapRow& row : expected) row.running = false;
    ExpectSameRows(expected, replayed.window.rows);
  }
}

// Unfinished means the journal would be offered for recovery. RecoverJournal must return a window
// exactly when the replay finds it unfinished. A closed window is discarded instead.
TEST(Journal, OnlyChangedUnsavedWindowsAreUnfinished) {
  struct Case {
    const char* what;
    std::function<void(JournalWindow&)> use;
    bool unfinished;
    bool discarded;
  };
  // Opening or renaming alone does not count. Saving after a run clears the unfinished state, but
  // a later edit brings it back. With all rows deleted, a history left behind keeps it unfinished.
  const Case cases[] = {
      {"opened only", [](JournalWindow&) {}, false, false},
      {"renamed only: no rows, no history", [](JournalWindow& w) { w.Rename("x"); }, false, false},
      {"one lap",
       [](JournalWindow& w) {
         w.Start();
         w.Lap(1000);
       },
       true, false},
      {"saved after the run",
       [](JournalWindow& w) {
         w.Start();
         w.Stop(1000);
         w.recorder().ResultsSaved();
       },
       false, false},
      {"changed after saving",
       [](JournalWindow& w) {
         w.Start();
         w.Stop(1000);
         w.recorder().ResultsSaved();
         w.record().SetName(0, "後で");
       },
       true, false},
      {"all rows deleted, history left",
       [](JournalWindow& w) {
         w.Start();
         w.Stop(1000);
         w.record().DeleteAllRows();
       },
       true, false},
      {"all rows and history deleted",
       [](JournalWindow& w) {
         w.Start();
         w.Stop(1000);
         w.record().DeleteAllRows();
         w.DeleteHistory(true);
       },
       false, false},
      {"closed",
       [](JournalWindow& w) {
         w.Start();
         w.Lap(1000);
         w.recorder().Closed();
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes;
    JournalWindow w(bytes);
    c.use(w);
    const Replayed replayed = ReplayJournal(bytes);
    EXPECT_FALSE(replayed.problem.has_value());
    EXPECT_EQ(replayed.unfinished, c.unfinished);
    EXPECT_EQ(w.discarded(), c.discarded);
    EXPECT_EQ(RecoverJournal(bytes, "f").window.has_value(), c.unfinished);
  }
}

// After Closed, neither a lap nor a rename adds any bytes.
TEST(Journal, AfterClosingNothingMoreIsRecorded) {
  std::string bytes;
  JournalWindow w(bytes);
  w.Start();
  w.recorder().Closed();
  const std::size_t closedAt = bytes.size();
  w.Lap(1000);
  w.Rename("later");
  EXPECT_EQ(bytes.size(), closedAt);
}

// Counts the replayed records before and after fifty laps, so each Lap must write exactly one
// record.
TEST(Journal, ALapCostsOneRecordOfBothRows) {
  std::string bytes;
  JournalWindow w(bytes);
  w.Start();
  const Replayed before = ReplayJournal(bytes);
  for (int i = 0; i < 50; ++i) w.Lap(61234);
  const Replayed after = ReplayJournal(bytes);
  EXPECT_EQ(after.records - before.records, 50u);
}

TEST(Journal, ARecordedWindowStartsWithItsRowsAndRestoredHistory) {
  // A restored window gets a new journal that starts from what it shows.
  std::string first;
  JournalWindow w(first);
  w.Start();
  w.Lap(1000);
  w.Stop(2000);
  w.Start();
  w.Lap(3000);
  // The first journal ends during its second run, so the recovered window is cut off.
  const RecoveredWindow recovered = RecoverJournal(first, "old").window.value();

  AppSettings settings;
  // A record built with the recovered precisions is filled from the recovered rows. A new recorder
  // then starts a second journal from it.
  CLapRecord record(settings, recovered.settings.lapPrecision, recovered.settings.clockPrecision);
  recovered.RestoreRows(record);
  std::string second;
  CJournalRecorder recorder(record, std::make_unique<test_support::MemorySink>(second), recovered.title,
                            recovered.settings.historyCapacity);
  // History and displays are handed to the new recorder after it is made, so the second journal
  // holds them too.
  recorder.HistoryRestored(recovered.history);
  recorder.DisplaysShown(recovered.elapsedDisplay, recovered.lapDisplay);

  const RecoveredWindow again = RecoverJournal(second, "new").window.value();
  ExpectSameState(test_support::StateOf(recovered), test_support::StateOf(again));
  EXPECT_EQ(again.elapsedDisplay, recovered.elapsedDisplay);
  EXPECT_EQ(again.lapDisplay, recovered.lapDisplay);
  // The second journal starts with no run going, so it is not cut off although the first one was.
  EXPECT_FALSE(again.runCutOff);
}

// 30000 rows with names over 40 characters must be split across several records, so more than two
// records replay. They must still rebuild the same rows.
TEST(Journal, LongListsAreSplitIntoRecordsThatRebuildTheSameRows) {
  std::string bytes;
  JournalWindow w(bytes);
  std::vector<LapRow> rows(30000);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].texts[kColumnName] = std::string(40, 'a') + std::to_string(i);
    rows[i].texts[kColumnLap] = FormatLapText(static_cast<TimeMs>(i), 1);
    rows[i].data = CLapData(static_cast<TimeMs>(i));
  }
  w.record().ReplaceRows(rows);
  const Replayed replayed = ReplayJournal(bytes);
  EXPECT_GT(replayed.records, 2u);
  ExpectSameRows(rows, replayed.window.rows);
}

// --- Damaged journals ---

// A short session with a record of every common kind.
Session FixedSession() {
  // Eleven fixed steps, so the session has twelve states: after opening, then after each step.
  Session s;
  JournalWindow w(s.bytes);
  const std::vector<std::function<void()>> steps = {
      [&] { w.Start(); },
      [&] { w.Lap(1004); },
      [&] { w.Lap(1004); },
      [&] { w.Suspend(); },
      [&] { w.Lap(20); },
      [&] { w.Resume(); },
      [&] { w.record().SetName(1, "第二"); },
      [&] { w.record().SetChecked(0, false); },
      [&] { w.Rename("計測9"); },
      [&] { w.Stop(3000); },
      [&] {
        w.record().DeleteRows({0, 2});
      },
  };
  s.states.push_back(w.State());
  s.lengths.push_back(s.bytes.size());
  for (const auto& step : steps) {
    step();
    s.states.push_back(w.State());
    s.lengths.push_back(s.bytes.size());
  }
  return s;
}

// Where each record of an intact journal ends, and what the journal up to there rebuilds.
struct RecordPrefixes {
  std::vector<std::size_t> ends;
  std::vector<WindowState> states;
};

// Reads the intact journal record by record and notes where each ends. It then replays each prefix
// to get the state after that record. The intact journal must read without a problem.
RecordPrefixes PrefixesOf(const std::string& bytes) {
  RecordPrefixes p;
  JournalReader reader(bytes);
  JournalEvent event;
  while (reader.Next(event)) p.ends.push_back(reader.intactBytes());
  EXPECT_FALSE(reader.problem().has_value());
  for (const std::size_t end : p.ends) {
    p.states.push_back(test_support::StateOf(ReplayJournal(std::string_view(bytes).substr(0, end)).window));
  }
  return p;
}

// First, every step's journal length must be a record end with the matching state. Then the
// journal cut at each byte from 0 to its end must keep exactly the records lying wholly before the
// cut.
TEST(JournalDamage, CutAtEveryByteKeepsEveryWholeRecord) {
  const Session s = FixedSession();
  const RecordPrefixes p = PrefixesOf(s.bytes);
  // Every step ends on a record boundary, and the records up to there give the window's state.
  for (std::size_t step = 0; step < s.lengths.size(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const auto end = std::find(p.ends.begin(), p.ends.end(), s.lengths[step]);
    ASSERT_NE(end, p.ends.end());
    ExpectSameState(s.states[step], p.states[static_cast<std::size_t>(end - p.ends.begin())], false);
  }
  for (std::size_t cut = 0; cut <= s.bytes.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const Replayed replayed = ReplayJournal(std::string_view(s.bytes).substr(0, cut));
    // upper_bound counts the record ends at or before the cut, so a cut landing exactly on an end
    // counts that record as whole.
    const auto whole = static_cast<std::size_t>(std::upper_bound(p.ends.begin(), p.ends.end(), cut) - p.ends.begin());
    // A header without records is an empty journal, not damage.
    const std::size_t kept = whole > 0 ? p.ends[whole - 1] : cut >= kJournalHeaderBytes ? kJournalHeaderBytes : 0;
    EXPECT_EQ(replayed.records, whole);
    // Bytes past the kept point are a torn record at offset kept, whose dropped bytes reach
    // exactly to the cut. A cut of 0 keeps 0 and reports nothing. A cut inside the header keeps 0
    // and reports a problem.
    ASSERT_EQ(replayed.problem.has_value(), cut != kept);
    if (replayed.problem) {
      EXPECT_EQ(replayed.problem->kind, JournalProblemKind::TornRecord);
      EXPECT_EQ(replayed.problem->offset, kept);
      EXPECT_EQ(replayed.problem->offset + replayed.problem->droppedBytes, cut);
    }
    if (whole > 0) ExpectSameState(p.states[whole - 1], test_support::StateOf(replayed.window));
    if (::testing::Test::HasFailure()) return;
  }
}

// Flips one bit in each byte in turn, the bit chosen by the position modulo 8. The records wholly
// before the damaged byte must survive, and the problem must start where the last of them ends.
TEST(JournalDamage, AFlippedBitDropsItsRecordAndEverythingAfter) {
  const Session s = FixedSession();
  const RecordPrefixes p = PrefixesOf(s.bytes);
  for (std::size_t at = 0; at < s.bytes.size(); ++at) {
    SCOPED_TRACE("flipped byte " + std::to_string(at));
    std::string damaged = s.bytes;
    damaged[at] = static_cast<char>(damaged[at] ^ (1 << (at % 8)));
    const Replayed replayed = ReplayJournal(damaged);
    // Every flip must be detected, including flips inside the header.
    ASSERT_TRUE(replayed.problem.has_value());
    // A record ending exactly at the flipped position does not contain that byte, so upper_bound
    // counts it as whole.
    const auto whole = static_cast<std::size_t>(std::upper_bound(p.ends.begin(), p.ends.end(), at) - p.ends.begin());
    EXPECT_EQ(replayed.records, whole);
    if (whole > 0) {
      EXPECT_EQ(replayed.problem->offset, p.ends[whole - 1]);
      ExpectSameState(p.states[whole - 1], test_support::StateOf(replayed.window));
    }
    if (::testing::Test::HasFailure()) return;
  }
}

// 4096 zero bytes after the journal are reported as a torn record at the old end. The state stays
// that of the last step.
TEST(JournalDamage, ZerosLeftByAPowerLossCountAsATornRecord) {
  const Session s = FixedSession();
  const Replayed replayed = ReplayJournal(s.bytes + std::string(4096, '\0'));
  ASSERT_TRUE(replayed.problem.has_value());
  EXPECT_EQ(replayed.problem->kind, JournalProblemKind::TornRecord);
  EXPECT_EQ(replayed.problem->offset, s.bytes.size());
  ExpectSameState(s.states.back(), test_support::StateOf(replayed.window), false);
}

// 4 MiB from a fixed seed. Without a header the bytes are foreign and no window opens. After a
// valid header, the problem starts at the header's end and still no window opens. Appended to a
// whole session, all of the garbage is dropped and the last state kept.
TEST(JournalDamage, MegabytesOfGarbage) {
  std::mt19937 random(7);
  std::string garbage(4 << 20, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  const Session s = FixedSession();

  const Replayed alone = ReplayJournal(garbage);
  ASSERT_TRUE(alone.problem.has_value());
  EXPECT_EQ(alone.problem->kind, JournalProblemKind::Foreign);
  EXPECT_FALSE(alone.opened);

  const Replayed afterHeader = ReplayJournal(EncodeJournalHeader() + garbage);
  ASSERT_TRUE(afterHeader.problem.has_value());
  EXPECT_EQ(afterHeader.problem->offset, kJournalHeaderBytes);
  EXPECT_FALSE(afterHeader.opened);

  const Replayed appended = ReplayJournal(s.bytes + garbage);
  ASSERT_TRUE(appended.problem.has_value());
  EXPECT_EQ(appended.problem->offset, s.bytes.size());
  EXPECT_EQ(appended.problem->droppedBytes, garbage.size());
  ExpectSameState(s.states.back(), test_support::StateOf(appended.window), false);
}

// The newer version is reported with its number and the given file name, and no window is
// recovered from it.
TEST(JournalDamage, AJournalOfANewerFormatIsLeftAlone) {
  const Session s = FixedSession();
  const std::string newer = EncodeJournalHeader(kJournalFormatVersion + 1) + s.bytes.substr(kJournalHeaderBytes);
  const JournalFileRecovery recovered = RecoverJournal(newer, "newer.kjournal");
  ASSERT_TRUE(recovered.problem.has_value());
  EXPECT_EQ(recovered.problem->kind, JournalProblemKind::NewerFormat);
  EXPECT_EQ(recovered.problem->version, kJournalFormatVersion + 1);
  EXPECT_EQ(recovered.problem->file, "newer.kjournal");
  EXPECT_FALSE(recovered.window.has_value());
}

// Records whose checksums hold but whose contents cannot be right.
TEST(JournalDamage, RecordsThatDoNotFitAreDroppedWithTheRest) {
  // Builds one encoded record of the given kind, with the fields written by the callback.
  const auto record = [](JournalRecordKind kind, const std::function<void(JournalRecordEncoder&)>& fields) {
    std::string bytes;
    JournalRecordEncoder out(bytes);
    out.Begin(kind, 1);
    fields(out);
    out.End();
    return bytes;
  };
  // A window record with the title "t" and three signed settings.
  const auto opened = record(JournalRecordKind::WindowOpened, [](JournalRecordEncoder& out) {
    out.Text("t");
    out.Signed(1);
    out.Signed(0);
    out.Signed(3);
  });
  // A rows record for one row starting at index 0, named "a".
  const auto oneRow = record(JournalRecordKind::RowsWritten, [](JournalRecordEncoder& out) {
    out.Unsigned(0);
    out.Unsigned(1);
    LapRow row;
    row.texts[kColumnName] = "a";
    out.Row(row);
  });
  std::string unknownKind = record(JournalRecordKind::Resumed, [](JournalRecordEncoder&) {});
  // The byte right after the record header holds the kind, which 99 replaces.
  unknownKind[kJournalRecordHeaderBytes] = 99;
  JournalRecordEncoder(unknownKind).End();  // a valid checksum over the unknown kind

  struct Case {
    const char* what;
    std::string after;  // follows the header, the window and one row
    std::size_t kept;   // records kept
  };
  // Each case's record follows the header, the window and one row, so a bad record leaves two
  // records kept. The final row after it is dropped too. In the last case the extra field after
  // the rename text is skipped, so all four records replay.
  const Case cases[] = {
      {"a second window record", opened, 2},
      {"a kind this format does not have", unknownKind, 2},
      {"rows written past the end",
       record(JournalRecordKind::RowsWritten,
              [](JournalRecordEncoder& out) {
                // Writes starting at row 5 while the window has one row.
                out.Unsigned(5);
                out.Unsigned(0);
              }),
       2},
      {"rows removed that do not exist",
       record(JournalRecordKind::RowsRemoved,
              [](JournalRecordEncoder& out) {
                out.Unsigned(0);
                out.Unsigned(1);
              }),
       2},
      {"removal with its range reversed",
       record(JournalRecordKind::RowsRemoved,
              [](JournalRecordEncoder& out) {
                out.Unsigned(1);
                out.Unsigned(0);
              }),
       2},
      {"a history entry selected that does not exist",
       record(JournalRecordKind::HistorySelected, [](JournalRecordEncoder& out) { out.Signed(0); }), 2},
      {"a row count larger than the record",
       record(JournalRecordKind::RowsReplaced, [](JournalRecordEncoder& out) { out.Unsigned(1u << 30); }), 2},
      {"a text longer than the record",
       record(JournalRecordKind::Renamed,
              [](JournalRecordEncoder& out) {
                out.Unsigned(1000);
                out.Text("x");
              }),
       2},
      {"a lap value beyond 32 bits",
       record(JournalRecordKind::RowsWritten,
              [](JournalRecordEncoder& out) {
                out.Unsigned(0);           // first row
                out.Unsigned(1);           // one row
                out.Unsigned(0);           // flags
                // One past the largest 32-bit value.
                out.Unsigned(1ULL << 32);  // value
                for (int i = 0; i < 6; ++i) out.Text("");
              }),
       2},
      {"fields a later version added are skipped",
       record(JournalRecordKind::Renamed,
              [](JournalRecordEncoder& out) {
                out.Text("u");
                out.Unsigned(42);
              }),
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Header, window record, one row, the case's record, then one more row.
    const std::string bytes = EncodeJournalHeader() + opened + oneRow + c.after + oneRow;
    const Replayed replayed = ReplayJournal(bytes);
    EXPECT_EQ(replayed.records, c.kept);
    if (c.kept == 2) {
      ASSERT_TRUE(replayed.problem.has_value());
      EXPECT_EQ(replayed.problem->kind, JournalProblemKind::BadRecord);
      EXPECT_EQ(replayed.problem->offset, kJournalHeaderBytes + opened.size() + oneRow.size());
    }
    // The first row survives in every case.
    ASSERT_GE(replayed.window.rows.size(), 1u);
    EXPECT_EQ(replayed.window.rows[0].texts[kColumnName], "a");
  }

  // A row marked running with no run recorded (a stop already came, or no start ever did) is
  // recovered stopped like any other.
  const auto runningRow = record(JournalRecordKind::RowsWritten, [](JournalRecordEncoder& out) {
    out.Unsigned(1);
    out.Unsigned(1);
    LapRow row;
    row.texts[kColumnName] = "b";
    row.running = true;
    out.Row(row);
  });
  // The row marked running comes back stopped, and the window is not cut off since no run was
  // recorded.
  const Replayed stray = ReplayJournal(EncodeJournalHeader() + opened + oneRow + runningRow);
  ASSERT_EQ(stray.window.rows.size(), 2u);
  EXPECT_FALSE(stray.window.rows[1].running);
  EXPECT_FALSE(stray.window.runCutOff);

  // A rows record with no window record before it is a BadRecord, and no window opens.
  const Replayed headless = ReplayJournal(EncodeJournalHeader() + oneRow);
  EXPECT_FALSE(headless.opened);
  ASSERT_TRUE(headless.problem.has_value());
  EXPECT_EQ(headless.problem->kind, JournalProblemKind::BadRecord);
}

}  // namespace
}  // namespace kronlet
