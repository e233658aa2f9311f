#pragma once
// The lap list as a CSV file: the save command with its file dialog, the automatic save at the end
// of a run, choosing a file to open, and reading a file into a measurement window's list, with the
// messages, notices and progress the user sees.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/app_settings.h"
#include "results/csv_file.h"

class QWidget;

namespace kronlet {

class CInitDialogBar;
class CLapBaseView;

// The save command: asks for a file (starting in PATH/SAVECSV, the window title as its name, asking
// before replacing a file), stores the chosen folder in PATH/SAVECSV and writes the list as it is
// displayed. A file that cannot be written gives an error message; characters that could not be
// written are named in a warning.
void SaveCsvWithDialog(const CLapBaseView& view, const QString& title, AppSettings& settings,
                       QWidget* parent);

// The automatic save at the end of a run: writes the list to the bar's next auto-save file when
// auto-save is on, without any dialog. When the file cannot be written, or characters had to be
// replaced, the bar's path display shows a notice, which is also returned for the status bar;
// otherwise the display shows its pattern again and the result is empty.
QString AutoSaveCsv(const CLapBaseView& view, CInitDialogBar& bar);

// The open dialog (starting in PATH/OPENCSV); stores the chosen folder there. Empty when cancelled.
QString ChooseCsvToOpen(AppSettings& settings, QWidget* parent);

// The title of a window opened for a file: its name without folder and extension.
QString TitleOfCsvFile(const QString& path);

// The existing files with the extension csv, in any letter case, among dropped addresses, in order.
QStringList CsvFilesAmong(const QList<QUrl>& urls);

// Reads the file and appends its rows to the list, with a wait cursor and, for a large file, a
// progress dialog that can cancel the reading. A file that cannot be read gives an error message
// and leaves the list as it was. Returns true when the rows were appended.
bool ReadCsvIntoView(CLapBaseView& view, const QString& path, const AppSettings& settings,
                     QWidget* parent);

}  // namespace kronlet
