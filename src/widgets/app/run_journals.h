#pragma once
// The run journals of the program: the store in the per-user state folder that every measurement
// window records into, the notices when journals cannot be written, and at start the windows that
// an earlier program left unfinished (killed, crashed or cut off by a power loss), offered for
// restoring.

#include <QObject>
#include <QPointer>
#include <QString>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/app/app_settings.h"
#include "core/measure/journal_store.h"

class QLabel;

namespace kronlet {

class CMainFrame;

// What the user is told about a journal that could not be read in full.
QString JournalProblemText(const JournalProblem& problem);

// The question asked at start: which windows were found (title, rows, time of the last recorded
// event in local time) and what could not be read.
QString UnfinishedWindowsText(const std::vector<RecoveredWindow>& windows);
QString JournalProblemsText(const std::vector<JournalProblem>& problems);

class RunJournals final : public QObject {
  Q_OBJECT

 public:
  RunJournals(CMainFrame& frame, AppSettings& settings);
  // Writes what is still queued; journals of open windows stay for a later start.
  ~RunJournals() override;

  // Opens the store in `folder` and gives new measurement windows their journals there. When that
  // fails, a notice says so and the program goes on without journals.
  void Open(const std::filesystem::path& folder);
  bool IsOpen() const { return store_ != nullptr; }

  // Offers the windows left unfinished by programs that no longer run: restoring them is the
  // default; declining discards their journals. Journals that could not be read in full are
  // reported. Returns the number of windows restored.
  int RecoverUnfinished();

 private:
  bool AskToRestore(const JournalScan& scan);
  int Restore(const std::vector<RecoveredWindow>& windows);
  // A passing message in the status bar.
  void ShowNotice(const QString& text);
  // A journal or the folder cannot be written: the first time, a notice that stays.
  void ShowProblem(const QString& text);

  QPointer<CMainFrame> frame_;
  AppSettings& settings_;
  std::unique_ptr<JournalStore> store_;
  QPointer<QLabel> problem_;
};

}  // namespace kronlet
