/*
 * Fills a CommandTable with the program-wide commands, each pairing an action with a predicate
 * that says whether it is offered. The lambdas keep dialogParent, a reference to settings and
 * this, which is why those must outlive the object.
 */
#include "widgets/app/application_commands.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "core/app/commands.h"
#include "core/extras/version_document.h"
#include "widgets/app/about_dlg.h"
#include "widgets/app/program_version.h"
#include "widgets/common/qt_text.h"
#include "widgets/extras/version_check.h"

namespace kronlet {

// Searches PATH and returns an empty string when the program is not found.
QString DateTimeSettingsProgram() { return QStandardPaths::findExecutable(QStringLiteral("gnome-control-center")); }

ApplicationCommands::ApplicationCommands(QWidget* dialogParent, const AppSettings& settings)
    : versionNotesSize_(CVersionUpDlg::kInitialSize) {
  const auto always = [] { return true; };
  table_.Add(
      CommandId::About,
      [dialogParent] {
        CAboutDlg dialog(dialogParent);
        dialog.exec();
      },
      always);
  table_.Add(
      CommandId::HomePage, [] { OpenWebAddress(QUrl(ToQString(kHomePageAddress))); }, always);
  // Offered only where a date and time settings program is installed; looked up once at start.
  const QString dateTimeProgram = DateTimeSettingsProgram();
  // Availability is a bool captured now, so a program installed later is not offered until the
  // next start; the program is started detached with the argument "datetime".
  table_.Add(
      CommandId::DateTime,
      [dateTimeProgram] { QProcess::startDetached(dateTimeProgram, {QStringLiteral("datetime")}); },
      [available = !dateTimeProgram.isEmpty()] { return available; });
  table_.Add(
      CommandId::VersionCheck,
      [this, dialogParent, &settings] {
        // The running version text is parsed each time the check runs, and the notes window's size
        // is passed along with it.
        RunVersionCheck(dialogParent, settings.update, ParseVersionText(ProgramVersion().toStdString()),
                        versionNotesSize_);
      },
      always);
}

}  // namespace kronlet
