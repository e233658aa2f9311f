#pragma once
// A measurement window's results as a spreadsheet workbook and on paper: the file dialog of the
// workbook saves with their messages, and the print dialog of the print commands.

#include <QString>

#include "core/app/app_settings.h"
#include "core/measure/history.h"

class QWidget;

namespace kronlet {

class CLapBaseView;

// Asks for a workbook file (starting in PATH/SAVEEXCEL, the window title as its name, asking before
// replacing a file), stores its folder and saves the list as displayed on one sheet. Any failure
// shows "Excelの保存に失敗しました" and leaves no file; after a save, with EXLSAVE/MESSAGE on, asks
// whether to open the workbook with the desktop's program for it.
void SaveListWorkbook(const CLapBaseView& view, const QString& title, AppSettings& settings, QWidget* parent);

// The same for every history entry, one sheet each ("履歴1", "履歴2", ...), starting in
// PATH/SAVEHISTORYEXCEL.
void SaveHistoryWorkbook(const CLapBaseView& view, const HistoryList& history, const QString& title,
                         AppSettings& settings, QWidget* parent);

// The print dialog (A4 portrait, printing to a PDF file always offered), then the rows whose check
// box is on as one run of pages.
void PrintCheckedRows(const CLapBaseView& view, const QString& title, const AppSettings& settings, QWidget* parent);

// The print dialog, then every history entry as its own run of pages.
void PrintHistory(const CLapBaseView& view, const HistoryList& history, const QString& title,
                  const AppSettings& settings, QWidget* parent);

}  // namespace kronlet
