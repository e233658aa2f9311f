#include "widgets/app/kronlet_app.h"

#include <QApplication>

#include "core/app/commands.h"
#include "core/app/layout_records.h"
#include "core/app/settings_location.h"
#include "widgets/app/main_frame.h"
#include "widgets/app/single_instance.h"
#include "widgets/app/termination_signals.h"

namespace kronlet {

CKronletApp::CKronletApp() = default;
CKronletApp::~CKronletApp() = default;

int CKronletApp::Run() {
  instance_ = std::make_unique<SingleInstance>(QStringLiteral("Kronlet2"));
  // Without a private place for the instance socket the program still runs, unguarded.
  if (instance_->Start() == SingleInstance::Role::Secondary) return 0;
  store_ = std::make_unique<SettingsStore>(DefaultSettingsFile());
  settings_ = store_->Load();
  StartUp();
  // A request to end from outside closes the program as the user would, without questions.
  termination_ = std::make_unique<TerminationSignals>([this] { mainFrame_->CloseWithoutQuestions(); });
  const int status = QApplication::exec();
  termination_.reset();
  mainFrame_.reset();
  store_->Save(settings_);
  return status;
}

void CKronletApp::StartUp() {
  mainFrame_ = std::make_unique<CMainFrame>(settings_, *store_);
  QObject::connect(instance_.get(), &SingleInstance::ActivationRequested, mainFrame_.get(),
                   &CMainFrame::BringToFront);
  const std::optional<std::uint32_t> showState = mainFrame_->ApplySavedPlacement();
  if (showState == kShowMaximized) {
    mainFrame_->showMaximized();
  } else {
    mainFrame_->show();
  }
  if (settings_.child.startCreate != 0) {
    mainFrame_->SetOpenMaximised(settings_.child.startMax != 0);
    mainFrame_->OnCommand(kCmdNew);
    mainFrame_->SetOpenMaximised(false);
  }
}

}  // namespace kronlet
