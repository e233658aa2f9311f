/*
 * Keeps a folder of per-window journals on disk and recovers those left by programs that are gone.
 * Sinks handed to windows only put bytes and discard flags on a shared queue under its mutex. A
 * single writer thread takes all queued work in rounds: it writes and syncs each journal's bytes,
 * removes discarded files and the files of claims passed by DiscardFound, then marks the round's
 * requests completed so Flush can return. FindUnfinished claims each gone session by taking its
 * lock and replays that session's journals. It keeps the claims until DiscardFound hands them to
 * the writer.
 */
#include "core/measure/journal_store.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/append_file.h"
#include "platform/state_folder.h"
#include "platform/wall_clock.h"

namespace kronlet {
namespace {

constexpr std::string_view kLockSuffix = ".lock";
constexpr std::string_view kJournalSuffix = ".kjournal";

bool IsSessionName(std::string_view name) {
  // A session name holds only lowercase hex digits and dashes, the characters NewSessionName
  // produces, and an empty name is never a session.
  return !name.empty() && name.find_first_not_of("0123456789abcdef-") == std::string_view::npos;
}

// The session a file of the folder belongs to, or nothing for a file that is not ours.
std::optional<std::string> SessionOf(std::string_view name, bool& isJournal) {
  // Example: "a1-42.7.kjournal" gives session "a1-42" with serial "7". The first dot splits the
  // two, so "a1.b.7.kjournal" is refused because its serial "b.7" is not all digits.
  isJournal = name.ends_with(kJournalSuffix);
  if (isJournal) {
    name.remove_suffix(kJournalSuffix.size());
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view serial = name.substr(dot + 1);
    if (serial.empty() || serial.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    name = name.substr(0, dot);
  } else if (name.ends_with(kLockSuffix)) {
    name.remove_suffix(kLockSuffix.size());
  } else {
    return std::nullopt;
  }
  if (!IsSessionName(name)) return std::nullopt;
  return std::string(name);
}

std::string NewSessionName(int attempt) {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%ld-%d", static_cast<unsigned long long>(SystemTimeAsFileTime()),
                static_cast<long>(::getpid()), attempt);
  // The attempt number only shows when the first name was taken.
  std::string session(name);
  // Attempt 0 always formats as a trailing "-0", so cutting two characters leaves "<time>-<pid>",
  // while attempt 1 gives "<time>-<pid>-1".
  if (attempt == 0) session.resize(session.size() - 2);
  return session;
}

}  // namespace

// One journal, shared by its sink and the writer thread.
struct JournalStore::Journal {
  explicit Journal(std::string name) : fileName(std::move(name)) {}
  const std::string fileName;

  // Guarded by the queue's mutex.
  std::string pending;
  // Keeps a journal in the work list at most once, however many calls arrive before the writer
  // takes it.
  bool queued = false;     // in the queue's list of journals with work
  bool discarded = false;  // the sink discarded it: remove the file
  // Set by Fail. Append then drops bytes, though a later Discard still gets the file removed.
  bool failed = false;     // nothing more is taken
  // Set when pending would pass kMaxPendingBytes; the writer turns it into a failure with
  // no_buffer_space.
  bool overflowed = false;

  // Writer thread only.
  AppendFile file;
  bool onDisk = false;    // the file exists
  // A finished journal is skipped by every later round.
  bool finished = false;  // removed, or given up before its file existed: no more work
};

// Journals of a program that no longer runs, claimed by holding its lock.
struct JournalStore::Claim {
  FileLock lock;
  std::vector<std::filesystem::path> remove;  // read, or foreign: removed by DiscardFound
  bool keepsFiles = false;                    // newer or unreadable journals stay
};

struct JournalStore::Queue {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable done;
  std::vector<std::shared_ptr<Journal>> work;
  std::vector<Claim> removals;
  // Each Enqueue and each DiscardFound adds one to requested. The writer copies the count under
  // the mutex when it takes a round and stores that copy in completed after the round's disk work,
  // which is what Flush waits on.
  std::uint64_t requested = 0;
  std::uint64_t completed = 0;
  bool stopping = false;
  bool ended = false;  // the writer thread has ended: nothing more is taken
};

class JournalStore::Sink final : public IJournalSink {
 public:
  Sink(std::shared_ptr<Queue> queue, std::shared_ptr<Journal> journal)
      : queue_(std::move(queue)), journal_(std::move(journal)) {}
  ~Sink() override { Discard(); }

  void Append(std::string bytes) override {
    {
      std::lock_guard lock(queue_->mutex);
      Journal& j = *journal_;
      // Once the writer has ended, or the journal was discarded, failed or overflowed, the bytes
      // are dropped without a report.
      if (queue_->ended || j.discarded || j.failed || j.overflowed) return;
      // Passing the limit clears what is waiting and marks the journal. The request is still
      // queued so that the writer reports the failure.
      if (j.pending.size() + bytes.size() > kMaxPendingBytes) {
        j.overflowed = true;
        j.pending.clear();
      } else if (j.pending.empty()) {
        j.pending = std::move(bytes);
      } else {
        j.pending += bytes;
      }
      Enqueue();
    }
    queue_->wake.notify_one();
  }

  void Discard() override {
    {
      std::lock_guard lock(queue_->mutex);
      // A second Discard, including the one made by the destructor, does nothing.
      if (queue_->ended || journal_->discarded) return;
      journal_->discarded = true;
      Enqueue();
    }
    queue_->wake.notify_one();
  }

 private:
  // requested grows with every call, even when the journal is already queued, because its new
  // bytes were added to pending and go with that queued entry.
  void Enqueue() {
    ++queue_->requested;
    if (journal_->queued) return;
    journal_->queued = true;
    queue_->work.push_back(journal_);
  }

  std::shared_ptr<Queue> queue_;
  std::shared_ptr<Journal> journal_;
};

std::unique_ptr<JournalStore> JournalStore::Open(const std::filesystem::path& folder, FailureHandler onFailure,
                                                 std::error_code* error) {
  if (!EnsurePrivateFolder(folder, error)) return nullptr;
  std::error_code code;
  // Only a taken name (file_exists) leads to another attempt with a new name. At most ten names
  // are tried, and any other error stops the loop at once.
  for (int attempt = 0; attempt < 10; ++attempt) {
    std::string session = NewSessionName(attempt);
    std::optional<FileLock> lock = FileLock::CreateLocked(folder / (session + std::string(kLockSuffix)), &code);
    if (lock) {
      if (error != nullptr) error->clear();
      return std::unique_ptr<JournalStore>(
          new JournalStore(folder, std::move(session), std::move(*lock), std::move(onFailure)));
    }
    if (code != std::errc::file_exists) break;
  }
  if (error != nullptr) *error = code;
  return nullptr;
}

JournalStore::JournalStore(std::filesystem::path folder, std::string session, FileLock lock, FailureHandler onFailure)
    : folder_(std::move(folder)),
      session_(std::move(session)),
      lock_(std::move(lock)),
      onFailure_(std::move(onFailure)),
      queue_(std::make_shared<Queue>()) {
  writer_ = std::thread([this] { WriterLoop(); });
}

JournalStore::~JournalStore() {
  {
    std::lock_guard lock(queue_->mutex);
    // The writer only ends once nothing is queued and every request is completed, so joining it
    // writes out everything queued before.
    queue_->stopping = true;
  }
  queue_->wake.notify_one();
  writer_.join();
  // Claims never passed to DiscardFound are dropped here, and their journals stay on disk.
  claims_.clear();
  // A lock without journals would only be cleaned up by the next start.
  if (filesOnDisk_ == 0) lock_.RemoveAndRelease();
}

std::unique_ptr<IJournalSink> JournalStore::CreateJournal() {
  auto journal =
      std::make_shared<Journal>(session_ + "." + std::to_string(nextSerial_++) + std::string(kJournalSuffix));
  return std::make_unique<Sink>(queue_, std::move(journal));
}

void JournalStore::Flush() {
  std::unique_lock lock(queue_->mutex);
  const std::uint64_t target = queue_->requested;
  // Flush also returns once the writer has ended, since nothing queued after that will be
  // completed.
  queue_->done.wait(lock, [&] { return queue_->completed >= target || queue_->ended; });
}

void JournalStore::Fail(Journal& journal, std::error_code error) {
  {
    std::lock_guard lock(queue_->mutex);
    // A journal fails at most once, so onFailure_ runs at most once per journal.
    if (journal.failed) return;
    journal.failed = true;
    journal.pending.clear();
  }
  journal.file.Close();
  if (onFailure_) onFailure_(JournalFailure{journal.fileName, error});
}

void JournalStore::WriterLoop() {
  struct Work {
    std::shared_ptr<Journal> journal;
    std::string bytes;
    bool discard = false;
    bool overflowed = false;
  };
  std::vector<Work> round;
  std::vector<Claim> removals;
  for (;;) {
    std::uint64_t taken = 0;
    {
      std::unique_lock lock(queue_->mutex);
      // requested != completed also wakes the writer for a DiscardFound with no claims, which
      // queues neither work nor removals. That round is empty, but its completion lets Flush
      // return.
      queue_->wake.wait(lock, [&] {
        return !queue_->work.empty() || !queue_->removals.empty() || queue_->requested != queue_->completed ||
               queue_->stopping;
      });
      // With nothing outstanding, the wait can only have returned because stopping was set.
      if (queue_->work.empty() && queue_->removals.empty() && queue_->requested == queue_->completed) {
        queue_->ended = true;
        queue_->done.notify_all();
        return;
      }
      for (std::shared_ptr<Journal>& journal : queue_->work) {
        // Cleared so that the next Append queues the journal again for a later round.
        journal->queued = false;
        Work& w = round.emplace_back();
        w.bytes = std::move(journal->pending);
        journal->pending.clear();
        w.discard = journal->discarded;
        // A journal that has already failed is not failed again.
        w.overflowed = journal->overflowed && !journal->failed;
        w.journal = std::move(journal);
      }
      queue_->work.clear();
      removals = std::move(queue_->removals);
      queue_->removals.clear();
      taken = queue_->requested;
    }

    // Writes first, then one sync per journal, so that a burst of records costs one sync.
    std::vector<Journal*> written;
    for (Work& w : round) {
      Journal& j = *w.journal;
      if (j.finished) continue;
      const std::filesystem::path path = folder_ / j.fileName;
      std::error_code error;
      if (w.discard) {
        j.finished = true;
        // Discarding wins over waiting bytes: when the file is removed, or was never created,
        // those bytes are dropped.
        if (!j.onDisk || RemoveFileDurably(path, &error)) {
          if (j.onDisk) --filesOnDisk_;
          j.onDisk = false;
          j.file.Close();
          continue;
        }
        // The file stays: its last records, which end with the window's closing, must reach it.
        if (!w.bytes.empty() && j.file.IsOpen() && j.file.Append(w.bytes)) j.file.Sync();
        Fail(j, error);
        continue;
      }
      // After this Fail the file keeps what it holds; only a later Discard removes it, because
      // finished stays unset.
      if (w.overflowed) {
        Fail(j, std::make_error_code(std::errc::no_buffer_space));
        continue;
      }
      if (w.bytes.empty()) continue;
      // The file is created with the first non-empty bytes. If creation fails the journal is
      // finished, and nothing more is tried for it.
      if (!j.onDisk) {
        std::optional<AppendFile> file = AppendFile::Create(path, &error);
        if (!file) {
          j.finished = true;
          Fail(j, error);
          continue;
        }
        j.file = std::move(*file);
        j.onDisk = true;
        ++filesOnDisk_;
      }
      if (!j.file.IsOpen()) continue;
      if (!j.file.Append(w.bytes, &error)) {
        Fail(j, error);
        continue;
      }
      written.push_back(&j);
    }
    // Each journal written in this round is synced once, however many records it received.
    for (Journal* j : written) {
      std::error_code error;
      if (!j->file.Sync(&error)) Fail(*j, error);
    }

    // Removals come after this round's writes and syncs, so the journals restored windows wrote
    // into reach the disk before the old ones go.
    for (Claim& claim : removals) {
      // unlink removes the name itself, never what a symbolic link points to, and its failures are
      // not reported.
      for (const std::filesystem::path& path : claim.remove) ::unlink(path.c_str());
      SyncFolder(folder_);
      // A lock that still guards kept journals is only released.
      if (!claim.keepsFiles) claim.lock.RemoveAndRelease();
    }
    removals.clear();
    round.clear();

    {
      std::lock_guard lock(queue_->mutex);
      // Only the requests counted when the round was taken are marked completed; later ones wait
      // for the next round.
      queue_->completed = taken;
    }
    queue_->done.notify_all();
  }
}

JournalScan JournalStore::FindUnfinished() {
  JournalScan scan;
  // Journals by session; a session with only a lock file still gets its lock cleaned up.
  std::map<std::string, std::vector<std::string>> sessions;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    bool isJournal = false;
    const std::optional<std::string> session = SessionOf(name, isJournal);
    // Files of this program's own session are never read.
    if (!session || *session == session_) continue;
    // The entry is made even for a lock file, so a session left with only its lock is still
    // claimed, and its lock is removed by DiscardFound.
    std::vector<std::string>& files = sessions[*session];
    if (isJournal) files.push_back(name);
  }
  // A failed listing is reported once for the folder, and the sessions found before the failure
  // are still handled.
  if (error) {
    JournalProblem problem;
    problem.kind = JournalProblemKind::Unreadable;
    problem.file = folder_.string();
    problem.error = error.value();
    scan.problems.push_back(problem);
  }

  for (auto& entry : sessions) {
    const std::string& session = entry.first;
    std::vector<std::string>& files = entry.second;
    // A session claimed by an earlier call and not yet discarded is not read again.
    const bool claimedAlready = std::any_of(claims_.begin(), claims_.end(), [&](const Claim& c) {
      return c.lock.Path().filename() == session + std::string(kLockSuffix);
    });
    if (claimedAlready) continue;
    std::optional<FileLock> lock = FileLock::TryAcquire(folder_ / (session + std::string(kLockSuffix)));
    if (!lock) continue;  // a running program holds it
    Claim claim{std::move(*lock), {}, false};
    // Names sort as text, so serial 10 comes before serial 2. The windows get their final order
    // below.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      const std::filesystem::path path = folder_ / file;
      std::error_code readError;
      const std::optional<std::string> bytes = ReadRegularFile(path, kMaxJournalFileBytes, &readError);
      if (!bytes) {
        JournalProblem problem;
        problem.file = file;
        problem.error = readError.value();
        if (readError == std::errc::too_many_symbolic_link_levels) {
          // A symbolic link under a journal's name was never written by a program: it is foreign,
          // and only the link goes, never what it points to.
          problem.kind = JournalProblemKind::Foreign;
          problem.error = 0;
          scan.problems.push_back(problem);
          claim.remove.push_back(path);
          continue;
        }
        problem.kind =
            readError == std::errc::file_too_large ? JournalProblemKind::TooLarge : JournalProblemKind::Unreadable;
        scan.problems.push_back(problem);
        // An unreadable or too large journal stays on disk, and so does its session's lock file.
        claim.keepsFiles = true;
        continue;
      }
      JournalFileRecovery recovered = RecoverJournal(*bytes, file);
      if (recovered.problem) scan.problems.push_back(*recovered.problem);
      if (recovered.problem && recovered.problem->kind == JournalProblemKind::NewerFormat) {
        // A later program may still read it.
        claim.keepsFiles = true;
        continue;
      }
      // A journal read to its end, or to its first damage, is removed whether or not it held a
      // window to restore.
      claim.remove.push_back(path);
      if (recovered.window) scan.windows.push_back(std::move(*recovered.window));
    }
    claims_.push_back(std::move(claim));
  }
  // Ties in opening time are broken by file name, so the order does not depend on the folder
  // listing.
  std::stable_sort(scan.windows.begin(), scan.windows.end(), [](const RecoveredWindow& a, const RecoveredWindow& b) {
    return a.opened != b.opened ? a.opened < b.opened : a.journalFile < b.journalFile;
  });
  return scan;
}

void JournalStore::DiscardFound() {
  {
    std::lock_guard lock(queue_->mutex);
    // Once the writer has ended, no claim is handed over, and claims_ keeps them all.
    if (queue_->ended) return;
    for (Claim& claim : claims_) queue_->removals.push_back(std::move(claim));
    // The whole batch counts as one request, so Flush waits for these removals and for everything
    // queued before them.
    ++queue_->requested;
  }
  claims_.clear();
  queue_->wake.notify_one();
}

}  // namespace kronlet
