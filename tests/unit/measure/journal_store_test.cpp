// The journal folder with its writer thread: journals on the disk, programs killed with SIGKILL,
// running programs whose journals must be left alone, and journals that cannot be written.

#include "core/measure/journal_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "journal_window.h"
#include "platform/append_file.h"
#include "support/temp_dir.h"

namespace kronlet {
namespace {

using test_support::JournalWindow;
using test_support::TempDir;

// A session name that no running program has.
constexpr const char* kGoneSession = "0000000000000001-1";

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> JournalFiles(const TempDir& dir) {
  std::vector<std::string> names;
  for (const std::string& name : dir.Entries()) {
    if (name.ends_with(".kjournal")) names.push_back(name);
  }
  return Sorted(names);
}

// The uses of three windows of a program: one cut off while suspended, one saved after its run,
// one closed.
void Suspended(JournalWindow& w) {
  w.Start();
  w.Lap(1500);
  w.Lap(2500);
  w.Suspend();
}
void SavedAfterRun(JournalWindow& w) {
  w.Start();
  w.Stop(1000);
  w.recorder().ResultsSaved();
}
void ClosedAfterLaps(JournalWindow& w) {
  w.Start();
  w.Lap(700);
}

// Runs `use` in a child process, which kills itself with SIGKILL where `use` calls `kill`: nothing
// of the program ends in order, no destructor runs.
void RunAndKill(const std::function<void(const std::function<void()>& kill)>& use) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    use([] { ::raise(SIGKILL); });
    ::_exit(3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

void ProgramKilledAfterThreeWindows(const std::filesystem::path& folder) {
  RunAndKill([&](const std::function<void()>& kill) {
    std::unique_ptr<JournalStore> store = JournalStore::Open(folder, nullptr);
    if (!store) ::_exit(2);
    JournalWindow suspended(store->CreateJournal());
    JournalWindow saved(store->CreateJournal());
    JournalWindow closed(store->CreateJournal());
    Suspended(suspended);
    SavedAfterRun(saved);
    ClosedAfterLaps(closed);
    closed.Close();
    store->Flush();
    kill();
  });
}

TEST(JournalStore, AKilledProgramsUnfinishedWindowIsRecoveredByOneLaterStart) {
  TempDir dir;
  ProgramKilledAfterThreeWindows(dir.path());
  ASSERT_EQ(JournalFiles(dir).size(), 2u);  // the closed window's journal is gone

  // The same uses in memory tell what must come back.
  std::string bytes;
  JournalWindow expected(bytes);
  Suspended(expected);

  std::unique_ptr<JournalStore> later = JournalStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(later);
  const JournalScan scan = later->FindUnfinished();
  EXPECT_TRUE(scan.problems.empty());
  ASSERT_EQ(scan.windows.size(), 1u);
  const RecoveredWindow& window = scan.windows[0];
  test_support::ExpectSameState(expected.State(), test_support::StateOf(window), false);
  EXPECT_TRUE(window.runCutOff);
  EXPECT_EQ(window.elapsedDisplay, "0000:00:04.00");
  EXPECT_EQ(window.lapDisplay, "0000:00:00.00");
  EXPECT_EQ(window.RowCount(), 3);

  // While one start holds them, another finds nothing.
  std::unique_ptr<JournalStore> another = JournalStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(another);
  EXPECT_TRUE(another->FindUnfinished().windows.empty());

  // Once discarded, the journals and the dead program's lock are gone.
  later->DiscardFound();
  later->Flush();
  EXPECT_TRUE(JournalFiles(dir).empty());
  another.reset();
  later.reset();
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(JournalStore, JournalsFoundButNotDiscardedStayForTheNextStart) {
  TempDir dir;
  ProgramKilledAfterThreeWindows(dir.path());
  {
    std::unique_ptr<JournalStore> first = JournalStore::Open(dir.path(), nullptr);
    ASSERT_EQ(first->FindUnfinished().windows.size(), 1u);
  }
  std::unique_ptr<JournalStore> second = JournalStore::Open(dir.path(), nullptr);
  EXPECT_EQ(second->FindUnfinished().windows.size(), 1u);
}

TEST(JournalStore, ARunningProgramsJournalsAreNeverRead) {
  TempDir dir;
  std::unique_ptr<JournalStore> running = JournalStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(running);
  JournalWindow window(running->CreateJournal());
  Suspended(window);
  running->Flush();
  const std::vector<std::string> files = JournalFiles(dir);
  ASSERT_EQ(files.size(), 1u);
  const std::string contents = test_support::ReadBytes(dir / files[0]);

  std::unique_ptr<JournalStore> second = JournalStore::Open(dir.path(), nullptr);
  const JournalScan scan = second->FindUnfinished();
  EXPECT_TRUE(scan.windows.empty());
  EXPECT_TRUE(scan.problems.empty());
  second->DiscardFound();
  second->Flush();
  ASSERT_EQ(JournalFiles(dir), files);
  EXPECT_EQ(test_support::ReadBytes(dir / files[0]), contents);
  // What is on the disk is what the window holds.
  const JournalFileRecovery recovered = RecoverJournal(contents, files[0]);
  ASSERT_TRUE(recovered.window.has_value());
  test_support::ExpectSameState(window.State(), test_support::StateOf(*recovered.window), false);
}

TEST(JournalStore, ClosingWindowsAndEndingCleanlyLeaveNothing) {
  TempDir dir;
  std::unique_ptr<JournalStore> store = JournalStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(store);
  {
    JournalWindow first(store->CreateJournal());
    JournalWindow second(store->CreateJournal());
    Suspended(first);
    Suspended(second);
    store->Flush();
    EXPECT_EQ(JournalFiles(dir).size(), 2u);
    first.Close();
    store->Flush();
    EXPECT_EQ(JournalFiles(dir).size(), 1u);
  }
  store->Flush();
  EXPECT_TRUE(JournalFiles(dir).empty());
  store.reset();
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(JournalStore, ForeignAndNewerFilesInTheFolder) {
  TempDir dir;
  std::string bytes;
  JournalWindow window(bytes);
  Suspended(window);
  const std::string valid = bytes;  // as a killed program leaves it, before its window closes
  const std::string session = kGoneSession;
  const std::string newer = EncodeJournalHeader(kJournalFormatVersion + 1) + valid.substr(kJournalHeaderBytes);
  test_support::WriteBytes(dir / (session + ".1.kjournal"), valid);
  test_support::WriteBytes(dir / (session + ".2.kjournal"), newer);
  test_support::WriteBytes(dir / (session + ".3.kjournal"), "not a journal at all");
  test_support::WriteBytes(dir / (session + ".4.kjournal"), valid + "torn");
  test_support::WriteBytes(dir / "notes.txt", "kept");
  test_support::WriteBytes(dir / "x.y.kjournal", valid);  // not one of our names
  std::filesystem::create_symlink(dir / "notes.txt", dir / (session + ".5.kjournal"));

  std::unique_ptr<JournalStore> store = JournalStore::Open(dir.path(), nullptr);
  const JournalScan scan = store->FindUnfinished();
  ASSERT_EQ(scan.windows.size(), 2u);
  EXPECT_EQ(scan.windows[0].journalFile, session + ".1.kjournal");
  EXPECT_EQ(scan.windows[1].journalFile, session + ".4.kjournal");
  ASSERT_EQ(scan.problems.size(), 4u);
  EXPECT_EQ(scan.problems[0].kind, JournalProblemKind::NewerFormat);
  EXPECT_EQ(scan.problems[0].file, session + ".2.kjournal");
  EXPECT_EQ(scan.problems[1].kind, JournalProblemKind::Foreign);
  EXPECT_EQ(scan.problems[2].kind, JournalProblemKind::TornRecord);
  EXPECT_EQ(scan.problems[2].droppedBytes, 4u);
  EXPECT_EQ(scan.problems[3].kind, JournalProblemKind::Foreign);
  EXPECT_EQ(scan.problems[3].file, session + ".5.kjournal");

  store->DiscardFound();
  store->Flush();
  // A later program may still read the newer journal; files that are not ours are not touched, nor
  // is what the link pointed to.
  EXPECT_EQ(JournalFiles(dir), Sorted({session + ".2.kjournal", "x.y.kjournal"}));
  EXPECT_EQ(test_support::ReadBytes(dir / "notes.txt"), "kept");
}

TEST(JournalStore, AJournalThatCannotBeWrittenReportsOnceAndMeasuringGoesOn) {
  TempDir dir;
  const std::filesystem::path folder = dir / "state";
  std::mutex mutex;
  std::vector<JournalFailure> failures;
  std::unique_ptr<JournalStore> store = JournalStore::Open(folder, [&](const JournalFailure& failure) {
    std::lock_guard lock(mutex);
    failures.push_back(failure);
  });
  ASSERT_TRUE(store);
  // The folder disappears under the program: no journal file can be created any more.
  std::filesystem::remove_all(folder);
  JournalWindow window(store->CreateJournal());
  window.Start();
  window.Lap(1000);
  store->Flush();
  for (int i = 0; i < 20; ++i) window.Lap(1000);
  store->Flush();
  EXPECT_EQ(window.record().RowCount(), 22);
  std::lock_guard lock(mutex);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].error, std::errc::no_such_file_or_directory);
  EXPECT_TRUE(failures[0].file.ends_with(".1.kjournal"));
}

TEST(JournalStore, TheFolderIsMadePrivate) {
  TempDir dir;
  const std::filesystem::path folder = dir / "state" / "Kronlet";
  std::unique_ptr<JournalStore> store = JournalStore::Open(folder, nullptr);
  ASSERT_TRUE(store);
  for (const std::filesystem::path& made : {dir / "state", folder}) {
    struct stat info {};
    ASSERT_EQ(::stat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u) << made;
  }
}

// Several threads hand bytes to their own journals while the writer writes: every journal gets
// its bytes whole and in order.
TEST(JournalStore, AppendsFromManyThreadsArriveInOrder) {
  TempDir dir;
  std::unique_ptr<JournalStore> store = JournalStore::Open(dir.path(), nullptr);
  ASSERT_TRUE(store);
  constexpr int kThreads = 4;
  constexpr int kChunks = 3000;
  std::vector<std::unique_ptr<IJournalSink>> sinks;
  std::vector<std::string> expected(kThreads);
  for (int t = 0; t < kThreads; ++t) sinks.push_back(store->CreateJournal());
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kChunks; ++i) {
        std::string chunk = "journal " + std::to_string(t) + " chunk " + std::to_string(i) + "\n";
        expected[static_cast<std::size_t>(t)] += chunk;
        sinks[static_cast<std::size_t>(t)]->Append(std::move(chunk));
      }
    });
  }
  for (int i = 0; i < 50; ++i) store->Flush();
  for (std::thread& thread : threads) thread.join();
  store->Flush();
  std::vector<std::string> written;
  for (const std::string& name : JournalFiles(dir)) written.push_back(test_support::ReadBytes(dir / name));
  EXPECT_EQ(Sorted(written), Sorted(expected));
}

// A program killed at a random moment while it records laps as fast as it can: the next start
// finds the window as it was after some lap, with all rows up to it.
TEST(JournalStore, KilledWhileRecordingKeepsTheRowsUpToTheLastWholeRecord) {
  TempDir dir;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::unique_ptr<JournalStore> store = JournalStore::Open(dir.path(), nullptr);
    if (!store) ::_exit(2);
    JournalWindow window(store->CreateJournal());
    window.Start();
    for (;;) window.Lap(1234);
  }
  // Kill it once laps are on the disk.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (;;) {
    const std::vector<std::string> files = JournalFiles(dir);
    std::error_code error;
    if (!files.empty() && std::filesystem::file_size(dir / files[0], error) > 200000) break;
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  std::unique_ptr<JournalStore> later = JournalStore::Open(dir.path(), nullptr);
  const JournalScan scan = later->FindUnfinished();
  ASSERT_EQ(scan.windows.size(), 1u);
  const RecoveredWindow& recovered = scan.windows[0];
  ASSERT_GE(recovered.RowCount(), 100);
  // The same laps in memory: as many as the recovered window holds completed rows.
  std::string bytes;
  JournalWindow expected(bytes);
  expected.Start();
  for (int lap = 1; lap < recovered.RowCount(); ++lap) expected.Lap(1234);
  test_support::ExpectSameState(expected.State(), test_support::StateOf(recovered), false);
  EXPECT_TRUE(recovered.runCutOff);
  for (const JournalProblem& problem : scan.problems) EXPECT_EQ(problem.kind, JournalProblemKind::TornRecord);
}

}  // namespace
}  // namespace kronlet
