// Writes a workbook from result files, for the checks that read workbooks back with other programs.
//
//   kronlet_workbook_fixture OUT.xlsx [--title TEXT] [--precision P] [--clock C] [--order a,b,c,d,e,f]
//                            [--line] [--no-title] [--title-cell X Y] [--data-cell X Y] [--history]
//                            FILE.csv...
//
// Without --history the rows of all files make one list; with it each file is one history entry.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/measure/history.h"
#include "core/results/csv_file.h"
#include "core/results/workbook.h"
#include "core/results/xlsx_writer.h"

using namespace kronlet;

// Exits with 2 for too few arguments or an unreadable file, with 1 when the workbook cannot be
// written, and with 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.xlsx [options] FILE.csv...\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  AppSettings::ExlSave settings;
  SheetSource source;
  source.title = "計測ウィンドウ1";
  source.headings = ListHeadings();
  LapPrecision precision = 0;
  ClockPrecision clock = 0;
  bool history = false;
  std::vector<std::string> files;
  // Options and file paths may come in any order; any argument that is not a known option is taken
  // as a file. next() consumes the following argument, or yields an empty text at the end, which
  // atoi reads as 0.
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (arg == "--title") {
      source.title = next();
    } else if (arg == "--precision") {
      precision = std::atoi(next().c_str());
    } else if (arg == "--clock") {
      clock = std::atoi(next().c_str());
    } else if (arg == "--order") {
      const std::string order = next();
      // Reads one digit at every second character, so separators are skipped: "5,3,1,0,2,4" gives
      // {5,3,1,0,2,4}. At most kLapColumnCount digits are used, and a shorter text leaves the
      // remaining entries as they were.
      for (std::size_t k = 0; k < kLapColumnCount && 2 * k < order.size(); ++k) source.order[k] = order[2 * k] - '0';
    } else if (arg == "--line") {
      settings.line = 1;
    } else if (arg == "--no-title") {
      settings.title = 0;
    } else if (arg == "--title-cell") {
      settings.titleX = std::atoi(next().c_str());
      settings.titleY = std::atoi(next().c_str());
    } else if (arg == "--data-cell") {
      settings.dataX = std::atoi(next().c_str());
      settings.dataY = std::atoi(next().c_str());
    } else if (arg == "--history") {
      history = true;
    } else {
      files.push_back(arg);
    }
  }
  // The formats are made after the loop, so --precision and --clock take effect wherever they
  // appear.
  source.formats = MakeColumnFormats(precision, clock);

  std::vector<LapRows> lists;
  for (const std::string& file : files) {
    CsvReadResult read = ReadCsvFile(file, true);
    if (read.status != CsvReadStatus::Ok) {
      std::fprintf(stderr, "%s: cannot read\n", file.c_str());
      return 2;
    }
    // Without --history, every file after the first appends its rows to the one list; with it,
    // each file starts a new list.
    if (!history && !lists.empty()) {
      for (LapRow& row : read.rows) lists.back().push_back(std::move(row));
    } else {
      lists.emplace_back(std::make_move_iterator(read.rows.begin()), std::make_move_iterator(read.rows.end()));
    }
  }
  const ExportLayout layout = MakeExportLayout(settings);
  std::vector<ResultSheet> sheets;
  if (history) {
    std::vector<HistoryEntry> entries;
    // Each list becomes a history entry with two empty texts.
    for (const LapRows& rows : lists) entries.emplace_back(rows, "", "");
    std::vector<const HistoryEntry*> pointers;
    // The pointers are taken only once the entries are all in place, because emplace_back may
    // reallocate and move them.
    for (const HistoryEntry& entry : entries) pointers.push_back(&entry);
    sheets = BuildHistoryWorkbook(source, layout, pointers);
  } else {
    // With no file given, the list sheet is built from no rows.
    sheets = BuildListWorkbook(source, layout, lists.empty() ? LapRows{} : lists.front());
  }
  const WorkbookWriteResult result = WriteWorkbook(out, sheets);
  if (!result.ok) {
    std::fprintf(stderr, "%s\n", result.reason.c_str());
    return 1;
  }
  return 0;
}
