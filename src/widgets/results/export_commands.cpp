/*
 * Carries out a measurement window's workbook and print commands, with their outcomes reaching the
 * user only through message boxes. Both save commands share ChooseWorkbook, which asks for a path
 * and writes the chosen folder back into the settings entry passed by reference. They then build
 * sheets from SourceOf and hand them to WriteAndOffer, which writes the sheets and reports the
 * result. Both print commands build their runs of pages, pair them with SetupOf and go through
 * PrintWithDialog. Nothing is returned to the caller.
 */
#include "widgets/results/export_commands.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include "core/app/texts.h"
#include "core/measure/auto_save.h"
#include "core/results/print_layout.h"
#include "core/results/workbook.h"
#include "core/results/xlsx_writer.h"
#include "widgets/common/qt_text.h"
#include "widgets/results/lap_list_view.h"
#include "widgets/results/print_pages.h"

namespace kronlet {
namespace {

const QString kExcelCaption = QStringLiteral("Excel");
const QString kWorkbookSuffix = QStringLiteral("xlsx");

// The save dialog of the workbook commands; stores the chosen folder. Empty when cancelled.
QString ChooseWorkbook(QWidget* parent, std::string& folder, const QString& title) {
  QFileDialog dialog(parent, QStringLiteral("名前を付けて保存"), ToQString(folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("Excel(*.%1)").arg(kWorkbookSuffix));
  // With the default suffix, a name typed without extension, e.g. "day", comes back as "day.xlsx".
  dialog.setDefaultSuffix(kWorkbookSuffix);
  dialog.selectFile(ToQString(FileNameFromTitle(title.toStdString())));
  // A cancelled dialog, or an accepted one with no file, gives an empty path. The callers take
  // that as cancel, and the stored folder stays unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().first();
  // Only the folder is stored, always ending in a slash: "/data/runs/day.xlsx" stores
  // "/data/runs/", where the next dialog then opens.
  QString chosen = QFileInfo(path).absolutePath();
  if (!chosen.endsWith(QLatin1Char('/'))) chosen += QLatin1Char('/');
  folder = chosen.toStdString();
  return path;
}

// Gathers what both workbook builders need from the window. The displayed column order makes the
// sheets follow the list as the user arranged it, and the cell formats come from the record's lap
// and clock precisions.
SheetSource SourceOf(const CLapBaseView& view, const QString& title) {
  SheetSource source;
  source.title = title.toStdString();
  source.headings = ListHeadings();
  source.order = view.List().DisplayedColumnOrder();
  source.formats = MakeColumnFormats(view.Record().lapPrecision(), view.Record().clockPrecision());
  return source;
}

// The pointers point into `history`, so they hold only while that list stays alive and unchanged.
// Both callers use them at once.
std::vector<const HistoryEntry*> EntriesOf(const HistoryList& history) {
  std::vector<const HistoryEntry*> entries;
  for (int i = 0; i < history.Count(); ++i) entries.push_back(&history.Entry(i));
  return entries;
}

// Writes the sheets, then reports a failure or offers to open the workbook.
void WriteAndOffer(const std::vector<ResultSheet>& sheets, const QString& path, const AppSettings& settings,
                   const QString& questionCaption, QWidget* parent) {
  // The wait cursor covers only the write and is restored before any message box appears.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // QFile::encodeName gives the file system's encoding of the path for the writer.
  const WorkbookWriteResult result = WriteWorkbook(QFile::encodeName(path).toStdString(), sheets);
  QGuiApplication::restoreOverrideCursor();
  if (!result.ok) {
    QMessageBox box(QMessageBox::Critical, kExcelCaption, ToQString(LoadText(kTextExcelSaveFailed)), QMessageBox::Ok,
                    parent);
    // The path goes on the first line and the writer's reason on the second.
    box.setInformativeText(QStringLiteral("%1\n%2").arg(path, QString::fromStdString(result.reason)));
    box.exec();
    return;
  }
  // The offer to open the file appears only when EXLSAVE/MESSAGE is exactly 1; any other value
  // ends here without a question.
  if (settings.exlSave.message != 1) return;
  if (QMessageBox::question(parent, questionCaption, ToQString(LoadText(kTextOpenSavedFile)),
                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
    // The absolute path becomes a file URL, so the desktop opens the file with its program for
    // workbooks.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  }
}

// The print date is the system time at the moment the command runs. The lap precision and
// displayed column order come from the window, and the distances come from the settings.
PrintSetup SetupOf(const CLapBaseView& view, const AppSettings& settings) {
  PrintSetup setup;
  setup.date = PrintDateText(SystemTimeAsFileTime());
  setup.precision = view.Record().lapPrecision();
  setup.order = view.List().DisplayedColumnOrder();
  setup.distances = settings.print;
  return setup;
}

void PrintWithDialog(PrintSetup setup, std::vector<PrintRun> runs, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  // PreparePrinter runs before the dialog, so the dialog starts from the printer it prepared and
  // the user can still change it.
  PreparePrinter(printer);
  QPrintDialog dialog(&printer, parent);
  // Printing to a PDF file stays offered, so that a machine without a printer can still print.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile);
  if (dialog.exec() != QDialog::Accepted) return;
  // Full page puts the origin at the paper's corner, so the only margins are the ones the layout
  // takes from the print distances.
  printer.setFullPage(true);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const PrintOutcome outcome = PrintRuns(printer, std::move(setup), std::move(runs));
  QGuiApplication::restoreOverrideCursor();
  const QString caption = ToQString(LoadText(kTextAppTitle));
  // Printed ends quietly. NoRoom warns that not even one row fits between the margins. Failed
  // shows the reason from PrintRuns under an error.
  switch (outcome.status) {
    case PrintOutcome::Status::Printed: break;
    case PrintOutcome::Status::NoRoom:
      QMessageBox::warning(
          parent, caption,
          QStringLiteral("明細を1行も印刷できません。余白と行間の設定、タイトルや時刻の列の長さを見直してください。"));
      break;
    case PrintOutcome::Status::Failed: {
      QMessageBox box(QMessageBox::Critical, caption, QStringLiteral("印刷できませんでした"), QMessageBox::Ok, parent);
      box.setInformativeText(outcome.reason);
      box.exec();
      break;
    }
  }
}

}  // namespace

void SaveListWorkbook(const CLapBaseView& view, const QString& title, AppSettings& settings, QWidget* parent) {
  const QString path = ChooseWorkbook(parent, settings.path.saveExcel, title);
  // An empty path means the dialog was cancelled: no sheets are built and no file is written.
  if (path.isEmpty()) return;
  const std::vector<ResultSheet> sheets =
      BuildListWorkbook(SourceOf(view, title), MakeExportLayout(settings.exlSave), view.Record().Rows());
  // The list save asks its question under the Excel caption; the history save uses a caption of
  // its own.
  WriteAndOffer(sheets, path, settings, kExcelCaption, parent);
}

void SaveHistoryWorkbook(const CLapBaseView& view, const HistoryList& history, const QString& title,
                         AppSettings& settings, QWidget* parent) {
  const QString path = ChooseWorkbook(parent, settings.path.saveHistoryExcel, title);
  if (path.isEmpty()) return;
  const std::vector<ResultSheet> sheets =
      BuildHistoryWorkbook(SourceOf(view, title), MakeExportLayout(settings.exlSave), EntriesOf(history));
  WriteAndOffer(sheets, path, settings, ToQString(LoadText(kTextExcelAllHistory)), parent);
}

void PrintCheckedRows(const CLapBaseView& view, const QString& title, const AppSettings& settings, QWidget* parent) {
  std::vector<PrintRun> runs;
  // Every row of the record goes in, and CheckedRowsRun forms the single run from them.
  runs.push_back(CheckedRowsRun(title.toStdString(), view.Record().Rows()));
  PrintWithDialog(SetupOf(view, settings), std::move(runs), parent);
}

void PrintHistory(const CLapBaseView& view, const HistoryList& history, const QString& title,
                  const AppSettings& settings, QWidget* parent) {
  // Each history entry becomes its own run, all under the window title.
  PrintWithDialog(SetupOf(view, settings), HistoryRuns(title.toStdString(), EntriesOf(history)), parent);
}

}  // namespace kronlet
