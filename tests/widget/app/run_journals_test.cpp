// Run journals of real measurement windows: a program that ends without closing its windows (as
// a killed one does) leaves them for the next start, which offers them back; clean ends, closed
// windows and saved results leave nothing.
#include "widgets/app/run_journals.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "core/app/commands.h"
#include "core/app/settings_store.h"
#include "support/next_dialog.h"
#include "support/process_until.h"
#include "support/temp_dir.h"
#include "widgets/app/main_frame.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/digital_display.h"
#include "widgets/measure/history_combo_box.h"
#include "widgets/measure/lap_dlg_bar.h"
#include "widgets/results/lap_list_view.h"

namespace kronlet {
namespace {

using test_support::NextDialog;
using test_support::ProcessUntil;

// Everything a window shows that its journal must bring back.
struct Shown {
  QString title;
  std::vector<LapRow> rows;
  std::vector<std::vector<CHistoryData>> history;
  int selected = -1;
  int historyCapacity = 0;
  QString elapsed;
  QString lap;
  LapPrecision lapPrecision = 0;
  ClockPrecision clockPrecision = 0;
};

QString DisplayText(CChildFrame2* window, const char* name) {
  return window->Bar().findChild<CDigitalBtn2*>(QString::fromLatin1(name))->Text();
}

Shown ShownBy(CChildFrame2* window) {
  Shown shown;
  shown.title = window->Title();
  shown.rows.assign(window->Record().Rows().begin(), window->Record().Rows().end());
  const HistoryList& history = window->Bar().HistoryBox()->History();
  for (int i = 0; i < history.Count(); ++i) shown.history.push_back(history.Entry(i).Records());
  shown.selected = history.Selected();
  shown.historyCapacity = history.Capacity();
  shown.elapsed = DisplayText(window, "elapsedDisplay");
  shown.lap = DisplayText(window, "lapDisplay");
  shown.lapPrecision = window->Record().lapPrecision();
  shown.clockPrecision = window->Record().clockPrecision();
  return shown;
}

void ExpectSameRows(const std::vector<LapRow>& expected, const std::vector<LapRow>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t r = 0; r < expected.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    EXPECT_EQ(expected[r].texts, actual[r].texts);
    EXPECT_EQ(expected[r].checked, actual[r].checked);
    EXPECT_FALSE(actual[r].running) << "a restored window measures nothing";
    EXPECT_EQ(expected[r].data.IsMeasured(), actual[r].data.IsMeasured());
    EXPECT_EQ(expected[r].data.Value(), actual[r].data.Value());
  }
}

void ExpectShows(const Shown& expected, const Shown& actual) {
  EXPECT_EQ(expected.title, actual.title);
  ExpectSameRows(expected.rows, actual.rows);
  ASSERT_EQ(expected.history.size(), actual.history.size());
  for (std::size_t i = 0; i < expected.history.size(); ++i) {
    SCOPED_TRACE("history entry " + std::to_string(i));
    ASSERT_EQ(expected.history[i].size(), actual.history[i].size());
    for (std::size_t r = 0; r < expected.history[i].size(); ++r) {
      const CHistoryData& e = expected.history[i][r];
      const CHistoryData& a = actual.history[i][r];
      EXPECT_EQ(std::vector<std::string>({e.name, e.startClock, e.endClock, e.splitText, e.lapText, e.averageText,
                                          e.elapsedDisplay, e.lapDisplay}),
                std::vector<std::string>({a.name, a.startClock, a.endClock, a.splitText, a.lapText, a.averageText,
                                          a.elapsedDisplay, a.lapDisplay}));
      EXPECT_EQ(e.check, a.check);
      EXPECT_EQ(e.ms, a.ms);
    }
  }
  EXPECT_EQ(expected.selected, actual.selected);
  EXPECT_EQ(expected.historyCapacity, actual.historyCapacity);
  EXPECT_EQ(expected.elapsed, actual.elapsed);
  EXPECT_EQ(expected.lap, actual.lap);
  EXPECT_EQ(expected.lapPrecision, actual.lapPrecision);
  EXPECT_EQ(expected.clockPrecision, actual.clockPrecision);
}

// One run of the program: its main window and its journals in the folder.
struct Program {
  Program(AppSettings& settings, const SettingsStore& store, const std::filesystem::path& folder)
      : frame(std::make_unique<CMainFrame>(settings, store)),
        journals(std::make_unique<RunJournals>(*frame, settings)) {
    frame->resize(1000, 700);
    frame->show();
    journals->Open(folder);
  }
  // Ends as a killed program does: the journals stay as they are on the disk, the windows never close.
  // Runs still going on end only after the journals are gone, while the main window is whole (an
  // ending run processes events).
  ~Program() {
    journals.reset();
    if (!frame) return;
    for (CChildFrame2* window : Windows()) {
      if (window->State() != RunStateKind::Idle) window->OnCommand(CommandId::Stop);
    }
    frame.reset();
  }
  // Ends as the user ends it: the main window closes with its windows.
  void Exit() {
    frame->close();
    QApplication::processEvents();
    journals.reset();
  }

  CChildFrame2* NewWindow() { return frame->NewMeasurementWindow(); }
  std::vector<CChildFrame2*> Windows() const {
    std::vector<CChildFrame2*> windows;
    for (CChildFrameBase* w : frame->MeasurementWindowsInVisitOrder()) windows.push_back(static_cast<CChildFrame2*>(w));
    // The visit order starts at the active window, the last one opened.
    std::reverse(windows.begin(), windows.end());
    return windows;
  }

  std::unique_ptr<CMainFrame> frame;
  std::unique_ptr<RunJournals> journals;
};

class RunJournalsTest : public ::testing::Test {
 protected:
  RunJournalsTest() : store_((settingsDir_.path() + QStringLiteral("/Kronlet.ini")).toStdString()) {}

  std::unique_ptr<Program> Start() { return std::make_unique<Program>(settings_, store_, folder_ / "Kronlet"); }

  // The next start: answers the restore question with the button of that name (for none, first
  // tries to close it without an answer, then restores); the number of windows restored and
  // whether the question came at all.
  struct Recovery {
    int restored = 0;
    bool asked = false;
    bool stayed = false;  // the question stayed when closed without an answer
    QString details;
  };
  Recovery Recover(Program& program, const char* answer) {
    Recovery recovery;
    // Looks for the question once the start has had the chance to ask it; no question is an answer too.
    QObject context;
    QTimer::singleShot(0, &context, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      recovery.asked = true;
      recovery.details = box->informativeText();
      if (answer == nullptr) {
        // Neither the window's close button nor the escape key answers: the question stays.
        box->close();
        QTest::keyClick(box, Qt::Key_Escape);
        recovery.stayed = box->isVisible();
        answer = "restore";
      }
      NextDialog::Click(box, answer);
    });
    recovery.restored = program.journals->RecoverUnfinished();
    QApplication::processEvents();
    return recovery;
  }

  static void Run(CChildFrame2* window, int laps) {
    window->OnCommand(CommandId::Start);
    ProcessUntil([&] { return window->Record().RowCount() > 0 && window->Record().Row(0).running; });
    const int first = window->Record().runState().first;
    for (int lap = 1; lap <= laps; ++lap) {
      std::this_thread::sleep_for(std::chrono::milliseconds(15));
      window->OnCommand(CommandId::Lap);
      ProcessUntil(
          [&] { return window->Record().RowCount() > first + lap && window->Record().Row(first + lap).running; });
    }
  }
  static void Stop(CChildFrame2* window) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    window->OnCommand(CommandId::Stop);
    ASSERT_EQ(window->State(), RunStateKind::Idle);
  }
  // Lets the timing thread's last posts (the suspension's frozen times) arrive.
  static void Settle() {
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::vector<std::string> JournalFiles() const {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "Kronlet", error)) {
      if (entry.path().extension() == ".kjournal") files.push_back(entry.path().filename());
    }
    return files;
  }

  QTemporaryDir settingsDir_;
  SettingsStore store_;
  AppSettings settings_;
  test_support::TempDir folder_;
  NextDialog nextDialog_;
};

TEST_F(RunJournalsTest, KilledWindowsComeBackAsTheyWereAndAgainAfterTheNextKill) {
  settings_.lap.precision = 1;
  settings_.lap.precisionSe = 0;
  settings_.lap.history = 3;
  std::vector<Shown> expected;
  {
    auto program = Start();
    // A finished run in the history, a renamed window, and a second run suspended after a lap.
    CChildFrame2* suspended = program->NewWindow();
    suspended->Bar().findChild<QCheckBox*>(QStringLiteral("historySwitch"))->setChecked(true);
    Run(suspended, 2);
    Stop(suspended);
    suspended->Record().SetChecked(1, false);
    suspended->SetTitle(QStringLiteral("Heat 1"));
    Run(suspended, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    suspended->OnCommand(CommandId::Suspend);
    Settle();
    expected.push_back(ShownBy(suspended));
    ASSERT_EQ(expected.back().history.size(), 1u);

    // A run cut off while it measures: shown stopped at its last lap.
    CChildFrame2* running = program->NewWindow();
    Run(running, 2);
    expected.push_back(ShownBy(running));
    const LapRow& lastLap = expected.back().rows[1];
    expected.back().elapsed = QString::fromStdString(FormatDisplayText(ParseTimeText(lastLap.texts[kColumnSplit]), 1));
    expected.back().lap = QString::fromStdString(FormatDisplayText(lastLap.data.Value(), 1));

    // Nothing to restore: an empty window, and a closed one.
    program->NewWindow();
    CChildFrame2* closed = program->NewWindow();
    Run(closed, 1);
    Stop(closed);
    closed->close();
    QApplication::processEvents();
    ASSERT_EQ(program->Windows().size(), 3u);
  }

  // Windows opened from now on would use other settings; restored ones keep their journal's.
  settings_.lap.precision = 0;
  settings_.lap.precisionSe = 2;
  settings_.lap.history = 99;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first restart" : "restart after the restored windows were killed");
    auto program = Start();
    const Recovery recovery = Recover(*program, "restore");
    ASSERT_TRUE(recovery.asked);
    EXPECT_TRUE(recovery.details.contains(QStringLiteral("Heat 1（3 行、最終記録 "))) << recovery.details.toStdString();
    EXPECT_TRUE(recovery.details.contains(QStringLiteral("ラップタイム2（3 行、"))) << recovery.details.toStdString();
    ASSERT_EQ(recovery.restored, 2);
    const std::vector<CChildFrame2*> windows = program->Windows();
    ASSERT_EQ(windows.size(), 2u);
    for (std::size_t i = 0; i < windows.size(); ++i) {
      SCOPED_TRACE(expected[i].title.toStdString());
      ExpectShows(expected[i], ShownBy(windows[i]));
      EXPECT_EQ(windows[i]->State(), RunStateKind::Idle);
      EXPECT_TRUE(windows[i]
                      ->Bar()
                      .findChild<QLineEdit*>(QStringLiteral("autoSavePath"))
                      ->text()
                      .startsWith(QStringLiteral("異常終了から復元しました")));
    }
    EXPECT_EQ(program->frame->statusBar()->currentMessage(), QStringLiteral("2 個の計測ウィンドウを復元しました"));
    EXPECT_EQ(settings_.lap.precision, 0) << "the settings keep their own values";
    EXPECT_EQ(settings_.lap.precisionSe, 2);
    EXPECT_EQ(settings_.lap.history, 99);
    EXPECT_EQ(program->NewWindow()->Record().lapPrecision(), 0);
  }

  // Declining discards: the start after that finds nothing and asks nothing.
  {
    auto program = Start();
    const Recovery recovery = Recover(*program, "discard");
    EXPECT_TRUE(recovery.asked);
    EXPECT_EQ(recovery.restored, 0);
    EXPECT_TRUE(program->Windows().empty());
  }
  auto program = Start();
  const Recovery recovery = Recover(*program, "discard");
  EXPECT_FALSE(recovery.asked);
  program.reset();
  EXPECT_EQ(JournalFiles(), std::vector<std::string>{});
}

TEST_F(RunJournalsTest, OnlyItsButtonDiscards) {
  {
    auto program = Start();
    Run(program->NewWindow(), 1);
  }
  auto program = Start();
  const Recovery recovery = Recover(*program, nullptr);
  EXPECT_TRUE(recovery.asked);
  EXPECT_TRUE(recovery.stayed);
  EXPECT_EQ(recovery.restored, 1);
}

TEST_F(RunJournalsTest, CleanExitLeavesNothing) {
  {
    auto program = Start();
    CChildFrame2* stopped = program->NewWindow();
    Run(stopped, 1);
    Stop(stopped);
    Run(program->NewWindow(), 1);  // still measuring when the program ends
    program->Exit();
  }
  std::error_code error;
  EXPECT_TRUE(std::filesystem::is_empty(folder_ / "Kronlet", error)) << "neither journals nor a lock stay";
  auto program = Start();
  EXPECT_FALSE(Recover(*program, "restore").asked);
}

TEST_F(RunJournalsTest, SavedResultsLeaveNothingUntilTheNextChange) {
  const auto saveAs = [this](CChildFrame2* window, const QString& path) {
    nextDialog_.Answer([path](QWidget* dialog) {
      ASSERT_NE(qobject_cast<QFileDialog*>(dialog), nullptr);
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
      auto* buttons = dialog->findChild<QDialogButtonBox*>();
      for (QAbstractButton* button : buttons->buttons()) {
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) button->click();
      }
    });
    window->OnCommand(CommandId::SaveCsv);
    ASSERT_TRUE(nextDialog_.Opened());
    ASSERT_TRUE(std::filesystem::exists(path.toStdString()));
  };
  {
    auto program = Start();
    CChildFrame2* saved = program->NewWindow();
    Run(saved, 1);
    Stop(saved);
    saveAs(saved, QString::fromStdString((folder_ / "saved.csv").string()));
    CChildFrame2* changed = program->NewWindow();
    changed->SetTitle(QStringLiteral("changed after saving"));
    Run(changed, 1);
    Stop(changed);
    saveAs(changed, QString::fromStdString((folder_ / "changed.csv").string()));
    changed->Record().SetName(0, "renamed");
  }
  auto program = Start();
  const Recovery recovery = Recover(*program, "restore");
  ASSERT_EQ(recovery.restored, 1);
  EXPECT_EQ(program->Windows()[0]->Title(), QStringLiteral("changed after saving"));
  EXPECT_EQ(program->Windows()[0]->Record().Row(0).texts[kColumnName], "renamed");
}

TEST_F(RunJournalsTest, JournalsThatCannotBeWrittenGiveOneLastingNoticeAndMeasuringGoesOn) {
  auto program = Start();
  ASSERT_TRUE(program->journals->IsOpen());
  // The journals of the next two windows cannot be created: folders already hold their names.
  std::string session;
  for (const auto& entry : std::filesystem::directory_iterator(folder_ / "Kronlet")) {
    if (entry.path().extension() == ".lock") session = entry.path().stem().string();
  }
  ASSERT_FALSE(session.empty());
  std::filesystem::create_directory(folder_ / "Kronlet" / (session + ".1.kjournal"));
  std::filesystem::create_directory(folder_ / "Kronlet" / (session + ".2.kjournal"));

  for (int i = 0; i < 2; ++i) {
    CChildFrame2* window = program->NewWindow();
    Run(window, 2);
    Stop(window);
    EXPECT_EQ(window->Record().RowCount(), 3);
  }
  ProcessUntil([&] { return program->frame->findChild<QLabel*>(QStringLiteral("journalProblem")) != nullptr; });
  // Passing messages (a menu's prompt) leave it in view.
  program->frame->statusBar()->showMessage(QStringLiteral("something else"));
  Settle();
  const QList<QLabel*> notices = program->frame->findChildren<QLabel*>(QStringLiteral("journalProblem"));
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0]->isVisible());
  EXPECT_TRUE(notices[0]->toolTip().contains(QString::fromStdString(session + ".1.kjournal")))
      << notices[0]->toolTip().toStdString();
}

TEST_F(RunJournalsTest, WithoutAUsableFolderTheProgramSaysSoAndMeasuresWithoutJournals) {
  std::ofstream(folder_ / "Kronlet") << "a file where the folder should be";
  auto program = Start();
  EXPECT_FALSE(program->journals->IsOpen());
  EXPECT_TRUE(program->frame->statusBar()->currentMessage().contains(QStringLiteral("使えません")))
      << program->frame->statusBar()->currentMessage().toStdString();
  EXPECT_NE(program->frame->findChild<QLabel*>(QStringLiteral("journalProblem")), nullptr);
  EXPECT_FALSE(Recover(*program, "restore").asked);
  CChildFrame2* window = program->NewWindow();
  EXPECT_FALSE(window->IsJournalRecording());
  Run(window, 1);
  Stop(window);
  EXPECT_EQ(window->Record().RowCount(), 2);
}

}  // namespace
}  // namespace kronlet
