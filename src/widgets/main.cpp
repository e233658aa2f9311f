#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/command_line.h"
#include "core/app/settings_location.h"
#include "core/app/settings_store.h"
#include "widgets/app/display_check.h"
#include "widgets/app/kronlet_app.h"
#include "widgets/app/single_instance.h"
#include "widgets/results/file_export.h"

namespace {

using kronlet::CommandLine;
using kronlet::RemoteActionInfo;
using kronlet::SingleInstance;

const QString kInstanceName = QStringLiteral("Kronlet2");

// Where Qt cannot set up its platform after all (a missing plugin, say), it ends the process with
// a fatal message: say so in one line and end with the status of a failed start instead.
QtMessageHandler previousHandler = nullptr;
void StartUpMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    if (previousHandler != nullptr) previousHandler(type, context, message);
    return;
  }
  std::fprintf(stderr, "kronlet: cannot start the user interface: %s\n",
               qPrintable(message.section(u'\n', 0, 0).trimmed()));
  std::fflush(stderr);
  std::_Exit(1);
}

// Hands the action to the running Kronlet. Returns the exit status, or nothing when no Kronlet
// runs and the action starts one.
std::optional<int> DeliverAction(const RemoteActionInfo& action) {
  switch (SingleInstance::Deliver(kInstanceName, SingleInstance::ActionRequest(action.action))) {
    case SingleInstance::Delivery::Delivered: return 0;
    case SingleInstance::Delivery::NotRunning:
      if (action.startsProgram) return std::nullopt;
      std::fprintf(stderr, "kronlet: Kronlet is not running; the action '%.*s' was not carried out\n",
                   static_cast<int>(action.name.size()), action.name.data());
      return 1;
    case SingleInstance::Delivery::NoAnswer: break;
  }
  std::fprintf(stderr, "kronlet: the running Kronlet could not be reached; the action '%.*s' was not carried out\n",
               static_cast<int>(action.name.size()), action.name.data());
  return 1;
}

// `--export`: no window, no display (Qt's offscreen platform, whatever the environment names), no
// hand-over to a running Kronlet, and the settings file only read.
int RunExport(int argc, char* argv[], const CommandLine& line) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Standard error carries the export's own failures only, not Qt's notes about the environment.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "kronlet: %s\n", qPrintable(message));
  });
  int qtArgc = std::min(argc, 1);
  QGuiApplication app(qtArgc, argv);
  const kronlet::AppSettings settings = kronlet::SettingsStore(kronlet::DefaultSettingsFile()).Load();
  const kronlet::FileExportResult result = kronlet::RunFileExport(line, settings, kronlet::SystemTimeAsFileTime());
  if (result.status != kronlet::kExportDone) std::fprintf(stderr, "kronlet: %s\n", result.message.c_str());
  return result.status;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  const kronlet::ParsedCommandLine parsed = kronlet::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "kronlet: %s\n\n%s", parsed.error.c_str(), kronlet::UsageText().c_str());
    return 1;
  }
  std::optional<kronlet::RemoteAction> startAction;
  switch (parsed.line.mode) {
    case CommandLine::Mode::Help: std::fputs(kronlet::UsageText().c_str(), stdout); return 0;
    case CommandLine::Mode::Version: std::printf("Kronlet %s\n", KRONLET_VERSION); return 0;
    case CommandLine::Mode::Action:
      if (const std::optional<int> status = DeliverAction(kronlet::RemoteActionOf(*parsed.line.action))) {
        return *status;
      }
      startAction = parsed.line.action;
      break;
    case CommandLine::Mode::Export: return RunExport(argc, argv, parsed.line);
    case CommandLine::Mode::Run: break;
  }

  if (const std::string reason =
          kronlet::NoDisplayReason(kronlet::CurrentDisplayEnvironment(), kronlet::SystemDisplayProbes());
      !reason.empty()) {
    std::fprintf(stderr, "kronlet: %s\n", reason.c_str());
    return 1;
  }
  // Qt sees no arguments: the command line is the program's own.
  int qtArgc = std::min(argc, 1);
  previousHandler = qInstallMessageHandler(StartUpMessageHandler);
  QApplication app(qtArgc, argv);
  qInstallMessageHandler(previousHandler);
  QApplication::setApplicationName(QStringLiteral("Kronlet"));
  QApplication::setApplicationVersion(QStringLiteral(KRONLET_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(KRONLET_APP_ID));
  // The standard dialogs (files, folders, fonts, colours) speak Japanese like the rest.
  QTranslator qtTranslations;
  if (qtTranslations.load(QLocale(QLocale::Japanese), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTranslations);
  }
  kronlet::CKronletApp kronlet(startAction);
  return kronlet.Run();
}
