#include "widgets/app/run_journals.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <cstdio>
#include <system_error>

#include "core/app/texts.h"
#include "platform/wall_clock.h"
#include "widgets/app/main_frame.h"
#include "widgets/common/qt_text.h"
#include "widgets/measure/child_frame.h"

namespace kronlet {
namespace {

// At most this many windows or problems are listed in the question.
constexpr std::size_t kListed = 12;

QString LocalTimeText(FileTime stamp) {
  const LocalTimeFields t = ToLocalTimeFields(stamp);
  return QString::asprintf("%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

QString ErrorText(int error) { return QString::fromLocal8Bit(std::generic_category().message(error)); }

// Lines of a list, shortened with the number of lines left out.
QString Listed(const QStringList& lines) {
  QStringList shown = lines.mid(0, static_cast<qsizetype>(kListed));
  if (lines.size() > shown.size()) shown << QStringLiteral("ほか %1 件").arg(lines.size() - shown.size());
  return shown.join(QLatin1Char('\n'));
}

// The windows' settings copies are taken when a window is created: a restored window is created
// while the settings hold its journal's copies, and the settings get their own values back after.
class JournalWindowSettingsScope {
 public:
  JournalWindowSettingsScope(AppSettings& settings, const JournalWindowSettings& window)
      : settings_(settings), saved_(settings.lap) {
    settings_.lap.precision = window.lapPrecision;
    settings_.lap.precisionSe = window.clockPrecision;
    settings_.lap.history = window.historyCapacity;
  }
  ~JournalWindowSettingsScope() {
    settings_.lap.precision = saved_.precision;
    settings_.lap.precisionSe = saved_.precisionSe;
    settings_.lap.history = saved_.history;
  }
  JournalWindowSettingsScope(const JournalWindowSettingsScope&) = delete;
  JournalWindowSettingsScope& operator=(const JournalWindowSettingsScope&) = delete;

 private:
  AppSettings& settings_;
  const AppSettings::Lap saved_;
};

}  // namespace

QString JournalProblemText(const JournalProblem& problem) {
  const QString file = QString::fromStdString(problem.file);
  switch (problem.kind) {
    case JournalProblemKind::Foreign: return QStringLiteral("%1: 計測の記録ではないため読み込みませんでした").arg(file);
    case JournalProblemKind::NewerFormat:
      return QStringLiteral(
                 "%1: 新しいバージョンの Kronlet の記録（形式 %2）のため読み込みませんでした。ファイルは残します")
          .arg(file)
          .arg(problem.version);
    case JournalProblemKind::TornRecord:
      return QStringLiteral("%1: 最後の記録が書き込みの途中で途切れていました（%2 バイトを除きました）")
          .arg(file)
          .arg(problem.droppedBytes);
    case JournalProblemKind::BadChecksum:
      return QStringLiteral("%1: %2 バイト目から先が壊れていました（%3 バイトを除きました）")
          .arg(file)
          .arg(problem.offset)
          .arg(problem.droppedBytes);
    case JournalProblemKind::BadRecord:
      return QStringLiteral("%1: %2 バイト目から先に読めない記録がありました（%3 バイトを除きました）")
          .arg(file)
          .arg(problem.offset)
          .arg(problem.droppedBytes);
    case JournalProblemKind::Unreadable:
      return QStringLiteral("%1: 読み込めませんでした（%2）").arg(file, ErrorText(problem.error));
    case JournalProblemKind::TooLarge: return QStringLiteral("%1: 大きすぎるため読み込みませんでした").arg(file);
  }
  return file;
}

QString UnfinishedWindowsText(const std::vector<RecoveredWindow>& windows) {
  QStringList lines;
  for (const RecoveredWindow& window : windows) {
    lines << QStringLiteral("%1（%2 行、最終記録 %3）")
                 .arg(QString::fromStdString(window.title))
                 .arg(window.RowCount())
                 .arg(LocalTimeText(window.lastEvent));
  }
  return Listed(lines);
}

QString JournalProblemsText(const std::vector<JournalProblem>& problems) {
  QStringList lines;
  for (const JournalProblem& problem : problems) lines << JournalProblemText(problem);
  return Listed(lines);
}

RunJournals::RunJournals(CMainFrame& frame, AppSettings& settings) : frame_(&frame), settings_(settings) {}

RunJournals::~RunJournals() {
  if (frame_) frame_->SetJournalSinks({});
  store_.reset();
}

void RunJournals::Open(const std::filesystem::path& folder) {
  std::error_code error;
  // Called on the store's writer thread: the notice goes to the user-interface thread.
  store_ = JournalStore::Open(
      folder,
      [this](const JournalFailure& failure) {
        const QString text =
            QStringLiteral("計測の記録を書き込めません（%1: %2）。計測は続きますが、異常終了したときに復元できません")
                .arg(QString::fromStdString(failure.file), QString::fromLocal8Bit(failure.error.message()));
        QMetaObject::invokeMethod(
            this, [this, text] { ShowProblem(text); }, Qt::QueuedConnection);
      },
      &error);
  if (!store_) {
    ShowProblem(QStringLiteral("計測の記録のフォルダ %1 を使えません（%2）。異常終了したときの復元はできません")
                    .arg(QString::fromStdString(folder.string()), QString::fromLocal8Bit(error.message())));
    return;
  }
  frame_->SetJournalSinks([store = store_.get()] { return store->CreateJournal(); });
}

int RunJournals::RecoverUnfinished() {
  if (!store_) return 0;
  JournalScan scan = store_->FindUnfinished();
  int restored = 0;
  if (!scan.windows.empty()) {
    if (AskToRestore(scan)) restored = Restore(scan.windows);
  } else if (!scan.problems.empty()) {
    QMessageBox::warning(frame_, ToQString(LoadText(kTextAppTitle)),
                         QStringLiteral("前回の計測の記録に読み込めないものがありました。\n\n%1")
                             .arg(JournalProblemsText(scan.problems)));
  }
  // Restored windows record into journals of their own: the old ones go once those are written.
  store_->DiscardFound();
  if (restored > 0) ShowNotice(QStringLiteral("%1 個の計測ウィンドウを復元しました").arg(restored));
  return restored;
}

bool RunJournals::AskToRestore(const JournalScan& scan) {
  QMessageBox box(QMessageBox::Question, ToQString(LoadText(kTextAppTitle)),
                  QStringLiteral("前回終了しなかった計測ウィンドウがあります。復元しますか？"), QMessageBox::NoButton,
                  frame_);
  QString details = UnfinishedWindowsText(scan.windows);
  if (!scan.problems.empty()) {
    details += QStringLiteral("\n\n読み込めなかった記録があります。\n%1").arg(JournalProblemsText(scan.problems));
  }
  details += QStringLiteral("\n\n復元しない場合、これらの記録は削除されます。");
  box.setInformativeText(details);
  QPushButton* restore = box.addButton(QStringLiteral("復元する(&R)"), QMessageBox::AcceptRole);
  restore->setObjectName(QStringLiteral("restore"));
  QPushButton* discard = box.addButton(QStringLiteral("破棄する(&D)"), QMessageBox::DestructiveRole);
  discard->setObjectName(QStringLiteral("discard"));
  box.setDefaultButton(restore);
  box.exec();
  // Discarding cannot be undone: only its own button discards. A question closed without an
  // answer (the escape key, the window's close button) restores, which loses nothing.
  return box.clickedButton() != discard;
}

int RunJournals::Restore(const std::vector<RecoveredWindow>& windows) {
  int restored = 0;
  for (const RecoveredWindow& window : windows) {
    CChildFrame2* child = nullptr;
    {
      const JournalWindowSettingsScope fixed(settings_, window.settings);
      child = frame_->NewMeasurementWindow();
    }
    child->RestoreFromJournal(
        window, QStringLiteral("異常終了から復元しました（最終記録 %1）").arg(LocalTimeText(window.lastEvent)));
    ++restored;
  }
  return restored;
}

void RunJournals::ShowNotice(const QString& text) {
  std::fprintf(stderr, "Kronlet: %s\n", qPrintable(text));
  if (frame_) frame_->statusBar()->showMessage(text);
}

void RunJournals::ShowProblem(const QString& text) {
  std::fprintf(stderr, "Kronlet: %s\n", qPrintable(text));
  // One notice stays in the status bar for the rest of the run: menu prompts and other messages
  // pass over the bar's message area, and a dialog would take the keys from a running measurement.
  if (!frame_ || problem_) return;
  problem_ = new QLabel(QStringLiteral("計測の記録なし"), frame_->statusBar());
  problem_->setObjectName(QStringLiteral("journalProblem"));
  problem_->setStyleSheet(QStringLiteral("color: #c00000;"));
  problem_->setToolTip(text);
  frame_->statusBar()->insertPermanentWidget(0, problem_);
  frame_->statusBar()->showMessage(text);
}

}  // namespace kronlet
