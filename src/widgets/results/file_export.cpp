/*
 * Carries out the export without a window. The input CSV files are read and either merged into one
 * row list or kept as one list per file. The rows are then written as a workbook, a PDF of printed
 * pages or a PNG of the graph. RunFileExport reads with ReadFiles, chooses the title and
 * dispatches on the export format to one writer. Each writer returns an exit status with a
 * one-line message, or a default result meaning done. The column order, precisions, layout and
 * colours come from the settings alone. The PDF and PNG writers go through QSaveFile, so an
 * existing output file is replaced only once the new content is complete.
 */
#include "widgets/results/file_export.h"

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPdfWriter>
#include <QSaveFile>
#include <iterator>

#include "core/extras/graph.h"
#include "core/measure/history.h"
#include "core/results/csv_file.h"
#include "core/results/print_layout.h"
#include "core/results/workbook.h"
#include "core/results/xlsx_writer.h"
#include "widgets/extras/graph_paint.h"
#include "widgets/results/csv_commands.h"
#include "widgets/results/print_pages.h"

namespace kronlet {
namespace {

std::filesystem::path FilePath(const std::string& name) { return std::filesystem::path(name); }

FileExportResult Failure(int status, std::string message) { return {status, std::move(message)}; }

// The rows of every file: one list, or one list per file with `separate`.
struct ReadLists {
  std::vector<LapRows> lists;
  FileExportResult failure;
};

ReadLists ReadFiles(const std::vector<std::string>& files, bool separate) {
  ReadLists read;
  for (const std::string& file : files) {
    CsvReadResult result = ReadCsvFile(FilePath(file), false);
    // The first unreadable file stops the reading: the failure goes back to the caller instead of
    // any output. When the result carries no error code, the message ends in "read failed".
    if (result.status != CsvReadStatus::Ok) {
      read.failure = Failure(kExportCannotRead,
                             "cannot read '" + file + "': " + (result.error ? result.error.message() : "read failed"));
      return read;
    }
    // Three files with `separate` off give one list holding all their rows in file order; with it
    // on they give three lists. The first file always starts a new list.
    if (!separate && !read.lists.empty()) {
      for (LapRow& row : result.rows) read.lists.back().push_back(std::move(row));
    } else {
      // The rows are moved out of the read result, not copied.
      read.lists.emplace_back(std::make_move_iterator(result.rows.begin()), std::make_move_iterator(result.rows.end()));
    }
  }
  return read;
}

// Each list becomes one history entry, built from its rows and two empty texts.
std::vector<HistoryEntry> EntriesOf(const std::vector<LapRows>& lists) {
  std::vector<HistoryEntry> entries;
  for (const LapRows& rows : lists) entries.emplace_back(rows, "", "");
  return entries;
}

// The pointers refer into `entries`, which must outlive them; WriteXlsx keeps its entries in a
// local for this reason.
std::vector<const HistoryEntry*> Pointers(const std::vector<HistoryEntry>& entries) {
  std::vector<const HistoryEntry*> pointers;
  for (const HistoryEntry& entry : entries) pointers.push_back(&entry);
  return pointers;
}

FileExportResult WriteXlsx(const CommandLine& line, const AppSettings& settings, const std::string& title,
                           const std::vector<LapRows>& lists) {
  SheetSource source;
  source.title = title;
  source.headings = ListHeadings();
  // The column order is derived from the stored display positions in the settings, not from a list
  // on screen.
  source.order = ColumnOrderFromPositions(settings.column);
  source.formats = MakeColumnFormats(settings.lap.precision, settings.lap.precisionSe);
  const ExportLayout layout = MakeExportLayout(settings.exlSave);
  const std::vector<HistoryEntry> entries = EntriesOf(lists);
  // With --history every list becomes its own sheet. Without it only the first list is written,
  // and that list then holds the rows of every file.
  const std::vector<ResultSheet> sheets = line.history ? BuildHistoryWorkbook(source, layout, Pointers(entries))
                                                       : BuildListWorkbook(source, layout, lists.front());
  const WorkbookWriteResult written = WriteWorkbook(FilePath(line.output), sheets);
  // A failed write gives exit status kExportCannotWrite with the writer's reason.
  if (!written.ok) return Failure(kExportCannotWrite, "cannot write '" + line.output + "': " + written.reason);
  return {};
}

FileExportResult WritePdf(const CommandLine& line, const AppSettings& settings, const std::string& title,
                          const std::vector<LapRows>& lists, FileTime now) {
  PrintSetup setup;
  // The date printed on the pages is the `now` passed in; no clock is read here.
  setup.date = PrintDateText(now);
  setup.precision = settings.lap.precision;
  setup.order = ColumnOrderFromPositions(settings.column);
  setup.distances = settings.print;
  std::vector<PrintRun> runs;
  if (line.history) {
    runs = HistoryRuns(title, Pointers(EntriesOf(lists)));
  } else {
    PrintRun run;
    run.title = title;
    // Without --history every row is printed, checked or not, and only the texts of each row are
    // taken.
    for (const LapRow& row : lists.front()) run.rows.push_back(row.texts);
    runs.push_back(std::move(run));
  }
  // The pages go to a temporary file that replaces the output only when they are all written.
  QSaveFile file(QFile::decodeName(line.output.c_str()));
  // If the temporary file cannot be opened, the message carries the save file's error text.
  if (!file.open(QIODevice::WriteOnly)) {
    return Failure(kExportCannotWrite, "cannot write '" + line.output + "': " + file.errorString().toStdString());
  }
  PrintOutcome outcome;
  {
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    // Zero page margins, so the only margins are the ones the layout takes from the print
    // distances.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QStringLiteral("Kronlet"));
    writer.setTitle(QString::fromStdString(title));
    outcome = PrintRuns(writer, std::move(setup), std::move(runs));
  }
  if (outcome.status != PrintOutcome::Status::Printed) {
    // Cancelling drops the temporary file, so a previous output file stays as it was.
    file.cancelWriting();
    return Failure(kExportCannotWrite, "cannot write '" + line.output + "': " + outcome.reason.toStdString());
  }
  // commit puts the written file in place of the output. If commit fails, the failure is reported
  // like any other write failure.
  if (!file.commit()) {
    return Failure(kExportCannotWrite, "cannot write '" + line.output + "': " + file.errorString().toStdString());
  }
  return {};
}

// The graph of one list at the size a new graph window starts with, in the colours of the settings.
FileExportResult WritePng(const CommandLine& line, const AppSettings& settings, const LapRows& rows) {
  // The same measurer lays out the model and renders it, so the text sizes agree between layout
  // and picture.
  const GraphTextMeasurer fonts;
  CGraphModel model(settings.lap.precision);
  model.Rebuild(rows, fonts);
  model.Layout(fonts);
  const QImage image = RenderGraph(model, settings.graph, fonts);
  const auto failed = [&line](const QString& reason) {
    return Failure(kExportCannotWrite, "cannot write '" + line.output + "': " + reason.toStdString());
  };
  // A null image is reported as lack of memory, and no file is opened.
  if (image.isNull()) return failed(QStringLiteral("no memory for the image"));
  QSaveFile file(QFile::decodeName(line.output.c_str()));
  if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString());
  QImageWriter writer(&file, "png");
  if (!writer.write(image)) {
    file.cancelWriting();
    return failed(writer.errorString());
  }
  if (!file.commit()) return failed(file.errorString());
  return {};
}

}  // namespace

FileExportResult RunFileExport(const CommandLine& line, const AppSettings& settings, FileTime now) {
  ReadLists read = ReadFiles(line.files, line.history);
  if (read.failure.status != kExportDone) return read.failure;
  // With no input files there are no lists; one empty list is added so that every writer's front()
  // and back() have a list.
  if (read.lists.empty()) read.lists.emplace_back();
  // A title given on the command line is used as it stands. Otherwise the title is the first
  // file's name without folder and extension.
  const std::string title =
      line.title ? *line.title : TitleOfCsvFile(QFile::decodeName(line.files.front().c_str())).toStdString();
  switch (line.exportFormat) {
    case ExportFormat::Xlsx: return WriteXlsx(line, settings, title, read.lists);
    case ExportFormat::Pdf: return WritePdf(line, settings, title, read.lists, now);
    // With --history every file is an entry of its own; a graph draws one, the last.
    case ExportFormat::Png: return WritePng(line, settings, read.lists.back());
  }
  return {};
}

}  // namespace kronlet
