#pragma once
// The lap list as a CSV file: the save command with its file dialog, the automatic save at the end
// of a run, choosing a file to open, and reading a file into a measurement window's list, with the
// messages, notices and progress the user sees.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "core/app/app_settings.h"
#include "core/results/csv_file.h"

class QWidget;

namespace kronlet {

class CLapBaseView;

// The save command: asks for a file (starting in PATH/SAVECSV, the window title as its name, asking
// before replacing a file), stores the chosen folder in PATH/SAVECSV and writes the list as it is
// displayed. A file that cannot be written gives an error message; characters that could not be
// written are named in a warning. Returns true when the file holds the list exactly (written, no
// character replaced).
bool SaveCsvWithDialog(const CLapBaseView& view, const QString& title, AppSettings& settings,
                       QWidget* parent);

// The automatic save at the end of a run: writes the list to `path` without any dialog. Returns a
// notice when the file cannot be written or characters had to be replaced, else an empty text.
QString AutoSaveCsv(const CLapBaseView& view, const QString& path);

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
