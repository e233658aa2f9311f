#pragma once
// The run journal of one measurement window, so that the window can be rebuilt after the program
// was killed or the machine lost power. Row changes reach the journal through the lap record
// itself; the window reports the rest here: its title, the events of a run, what the displays
// show outside a run, the history box and saved results. Everything runs on the user-interface
// thread and only hands encoded records to the journal's writer.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "core/measure/engine.h"
#include "core/measure/journal_recorder.h"

namespace kronlet {

class CHistoryComboBox;
class HistoryEntry;

// Gives each new measurement window the sink of its own journal; empty when no journals are kept.
using JournalSinkFactory = std::function<std::unique_ptr<IJournalSink>()>;

class CWindowJournal final : public QObject, private IDisplayTimesListener {
  Q_OBJECT

 public:
  // Starts the journal with the window's title, its fixed settings (the record's precisions, the
  // history box's capacity) and the rows the record holds. Nothing is recorded without a sink.
  CWindowJournal(const JournalSinkFactory& sinks, CLapRecord& record, CStopwatchEngine& engine,
                 CHistoryComboBox& historyBox, const QString& title, QObject* parent = nullptr);
  // Ends the journal as a closed window's.
  ~CWindowJournal() override;

  bool IsRecording() const { return recorder_ != nullptr; }

  void Renamed(const QString& title);
  void RunStarted();
  // The window shows this run state; a suspended run that runs again has been resumed.
  void RunStateShown(RunStateKind state);
  // The run's last lap is in the rows and the displays show its final times.
  void Stopped();
  // The displays were set outside a run (cleared, or brought back with a window).
  void DisplaysShown(const QString& elapsed, const QString& lap);
  // The history box's selected entry was loaded into the list and the displays.
  void HistoryLoaded(const HistoryEntry& entry);
  // The history box was given a whole history at once.
  void HistoryRestored();
  // The list was saved to a file that holds it exactly: nothing to restore until the next change.
  void ResultsSaved();
  // The window closes: the journal goes and nothing more is recorded.
  void Closed();

 private:
  // While the run is suspended, the times the displays froze at (a lap taken meanwhile changes
  // the lap time).
  void OnDisplayTimes(const std::string& elapsed, const std::string& lap) override;

  CStopwatchEngine& engine_;
  CHistoryComboBox& historyBox_;
  std::unique_ptr<CJournalRecorder> recorder_;
  RunStateKind shownState_ = RunStateKind::Idle;
  // The suspension's times as last recorded, so that repeated refreshes add nothing.
  std::string suspendedElapsed_;
  std::string suspendedLap_;
};

}  // namespace kronlet
