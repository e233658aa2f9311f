#include "widgets/app/kronlet_app.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmapCache>
#include <chrono>
#include <cstdio>

#include "core/app/commands.h"
#include "core/app/layout_records.h"
#include "core/app/settings_location.h"
#include "core/app/texts.h"
#include "platform/freed_memory.h"
#include "platform/state_folder.h"
#include "widgets/app/application_commands.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/remote_actions.h"
#include "widgets/app/run_journals.h"
#include "widgets/app/single_instance.h"
#include "widgets/app/termination_signals.h"
#include "widgets/common/qt_text.h"

namespace kronlet {
namespace {

constexpr int kPixmapCacheKb = 2048;

}  // namespace

CKronletApp::CKronletApp(std::optional<RemoteAction> startAction) : startAction_(startAction) {}
CKronletApp::~CKronletApp() = default;

int CKronletApp::Run() {
  instance_ = std::make_unique<SingleInstance>(QStringLiteral("Kronlet2"));
  const QByteArray handOver =
      startAction_ ? SingleInstance::ActionRequest(*startAction_) : SingleInstance::ActivationRequest();
  // Without a private place for the instance socket the program still runs, unguarded.
  if (instance_->Start(handOver) == SingleInstance::Role::Secondary) return 0;
  store_ = std::make_unique<SettingsStore>(DefaultSettingsFile());
  settings_ = store_->Load();
  StartUp();
  // A request to end from outside closes the program as the user would, without questions.
  termination_ = std::make_unique<TerminationSignals>([this] {
    endedBySignal_ = true;
    mainFrame_->CloseWithoutQuestions();
  });
  const int status = QApplication::exec();
  termination_.reset();
  const bool toolbarStored = mainFrame_->ToolbarStored();
  mainFrame_.reset();
  journals_.reset();
  commands_.reset();
  const bool settingsStored = store_->Save(settings_);
  ReportUnsavedSettings(toolbarStored, settingsStored);
  return status;
}

void CKronletApp::StartUp() {
  // Qt's file dialogs make new icons each time they open, and the pixmap cache keeps what every
  // icon drew until it reaches its limit (10 MB by default); the program's own icons are drawn
  // once and need only a fraction of this.
  QPixmapCache::setCacheLimit(kPixmapCacheKb);
  memoryReturn_.setInterval(std::chrono::minutes(1));
  QObject::connect(&memoryReturn_, &QTimer::timeout, [] { ReturnFreedMemory(); });
  memoryReturn_.start();
  mainFrame_ = std::make_unique<CMainFrame>(settings_, *store_);
  commands_ = std::make_unique<ApplicationCommands>(mainFrame_.get(), settings_);
  mainFrame_->SetApplicationCommands(&commands_->Table());
  QObject::connect(instance_.get(), &SingleInstance::ActivationRequested, mainFrame_.get(), &CMainFrame::BringToFront);
  remoteActions_ = new RemoteActions(*mainFrame_);
  QObject::connect(instance_.get(), &SingleInstance::ActionRequested, remoteActions_, &RemoteActions::Request);
  const std::optional<std::uint32_t> showState = mainFrame_->ApplySavedPlacement();
  if (showState == kShowMaximized) {
    mainFrame_->showMaximized();
  } else {
    mainFrame_->show();
  }
  mainFrame_->ReportMissingLibraries();
  // Windows an earlier program left unfinished come back before any new window opens; the
  // first window of a start opens only when none came back.
  journals_ = std::make_unique<RunJournals>(*mainFrame_, settings_);
  journals_->Open(DefaultStateFolder());
  mainFrame_->SetOpenMaximised(settings_.child.startMax != 0);
  const int restored = journals_->RecoverUnfinished();
  if (restored == 0 && settings_.child.startCreate != 0) mainFrame_->OnCommand(CommandId::New);
  mainFrame_->SetOpenMaximised(false);
  // A start for a new window has one, whether or not the settings open one at start-up.
  if (startAction_ == RemoteAction::NewWindow && mainFrame_->MeasurementWindowsInVisitOrder().empty()) {
    mainFrame_->OnCommand(CommandId::New);
  }
}

void CKronletApp::ReportUnsavedSettings(bool toolbarStored, bool settingsStored) const {
  if (toolbarStored && settingsStored) return;
  const QString path = QString::fromStdString(store_->path().string());
  const QString text = settingsStored ? QStringLiteral("ツールバーの設定を保存できませんでした。\n%1").arg(path)
                                      : QStringLiteral("設定を保存できませんでした。\n%1").arg(path);
  std::fprintf(stderr, "Kronlet: %s\n", qPrintable(text.simplified()));
  // A program ended from outside does not wait for an answer.
  if (!endedBySignal_) QMessageBox::warning(nullptr, ToQString(LoadText(kTextAppTitle)), text);
}

}  // namespace kronlet
