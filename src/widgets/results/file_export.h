#pragma once
// `kronlet --export`: result files turned into a workbook or printed pages without a window.

#include <string>

#include "core/app/app_settings.h"
#include "core/app/command_line.h"
#include "platform/wall_clock.h"

namespace kronlet {

// Exit statuses of the export.
inline constexpr int kExportDone = 0;
inline constexpr int kExportCannotRead = 2;
inline constexpr int kExportCannotWrite = 3;

struct FileExportResult {
  int status = kExportDone;
  std::string message;  // why it failed, one line for standard error
};

// Reads the line's result files and writes its output with the precisions, column order, workbook
// layout and print distances of `settings`. PDF output needs a QGuiApplication.
FileExportResult RunFileExport(const CommandLine& line, const AppSettings& settings, FileTime now);

}  // namespace kronlet
