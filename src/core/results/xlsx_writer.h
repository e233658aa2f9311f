#pragma once
// Writes result sheets as an .xlsx workbook.

#include <filesystem>
#include <string>
#include <vector>

#include "core/results/workbook.h"

namespace kronlet {

struct WorkbookWriteResult {
  bool ok = false;
  // Why the workbook was not written (in English, for logs and the command line): the cell or the
  // step that failed and the reason.
  std::string reason;
};

// Writes the sheets in order (the first one opens first) to a temporary file beside `path` and then
// replaces `path` with it. Texts are written as InterpretCellText reads them: time texts as time
// values shown as written, everything else as text. Any failure (a text longer than a cell holds, a
// sheet name the format refuses, a file that cannot be written) leaves no file behind, keeps an
// existing `path` unchanged and is reported.
WorkbookWriteResult WriteWorkbook(const std::filesystem::path& path, const std::vector<ResultSheet>& sheets);

}  // namespace kronlet
