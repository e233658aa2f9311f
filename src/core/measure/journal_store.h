#pragma once
// The folder of run journals and the thread that writes them. Each running program holds a lock
// file of its own in the folder for as long as it runs; its journals carry the lock's name, so a
// later start recovers only journals whose program is gone. Appending is a cheap hand-over to the
// writer thread, which writes and syncs (fdatasync) whatever has arrived as soon as it can.
//
// Names in the folder: "<session>.lock" and "<session>.<n>.kjournal", where the session is the
// program's start time and process number.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/measure/journal_format.h"
#include "core/measure/journal_recorder.h"
#include "core/measure/journal_replay.h"
#include "platform/file_lock.h"

namespace kronlet {

// A journal that could not be written. Recording into it stops; measuring goes on.
struct JournalFailure {
  std::string file;
  std::error_code error;
};

// Journals left behind by programs that no longer run.
struct JournalScan {
  // Windows with something to restore, in the order they were opened.
  std::vector<RecoveredWindow> windows;
  // What had to be dropped or skipped, one entry per journal concerned.
  std::vector<JournalProblem> problems;
};

class JournalStore {
 public:
  using FailureHandler = std::function<void(const JournalFailure&)>;

  // A journal file larger than this is not read.
  static constexpr std::size_t kMaxJournalFileBytes = std::size_t{1} << 30;
  // Bytes a journal may have waiting for the disk before it is given up.
  static constexpr std::size_t kMaxPendingBytes = std::size_t{256} << 20;

  // Creates the folder when missing (mode 0700) and takes this program's lock in it. `onFailure`
  // is called on the writer thread, at most once per journal. Nothing when the folder cannot be
  // made or the lock cannot be created.
  static std::unique_ptr<JournalStore> Open(const std::filesystem::path& folder, FailureHandler onFailure,
                                            std::error_code* error = nullptr);
  // Writes everything queued, ends the writer thread and gives up the lock. Journals still open
  // stay on the disk for a later start; journals found by FindUnfinished and not yet discarded
  // stay too.
  ~JournalStore();
  JournalStore(const JournalStore&) = delete;
  JournalStore& operator=(const JournalStore&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  const std::string& Session() const { return session_; }

  // A new journal for a window. Its file is created by the writer thread with the first bytes;
  // destroying the sink discards the journal.
  std::unique_ptr<IJournalSink> CreateJournal();

  // Reads the journals of programs that no longer run and keeps them claimed, so no other start
  // reads them meanwhile. Journals of a running program are never read.
  JournalScan FindUnfinished();

  // Removes every journal FindUnfinished claimed, except those of a newer format, once everything
  // appended before this call is on the disk: restored windows record into new journals first,
  // so a crash in between loses nothing.
  void DiscardFound();

  // Waits until everything appended and discarded before this call has reached the disk (or failed).
  void Flush();

 private:
  struct Journal;
  struct Queue;
  struct Claim;
  class Sink;

  JournalStore(std::filesystem::path folder, std::string session, FileLock lock, FailureHandler onFailure);
  void WriterLoop();
  void Fail(Journal& journal, std::error_code error);

  const std::filesystem::path folder_;
  const std::string session_;
  FileLock lock_;
  FailureHandler onFailure_;
  std::shared_ptr<Queue> queue_;
  std::vector<Claim> claims_;  // user-interface thread
  std::uint64_t nextSerial_ = 1;
  std::int64_t filesOnDisk_ = 0;  // writer thread; read after it ended
  std::thread writer_;
};

}  // namespace kronlet
