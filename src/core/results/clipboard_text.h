#pragma once
// The two texts the lap list puts on the clipboard: a readable table for other programs, and the
// private form that carries every column and the check mark from one measurement window to
// another. Also the reader of the private form and the paste that rebuilds a list from it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/measure/lap_record.h"
#include "core/results/column_order.h"

namespace kronlet {

// The heading line and one line per listed row, the cells in display order separated by tabs,
// every line ending in CR LF. Empty when no listed index is a row. Rows are taken in ascending
// order; an order that is not a permutation of the columns counts as the logical order.
std::string ReadableLapText(const LapRows& rows, const std::vector<int>& selectedRows,
                            const ColumnOrder& order);

// One line per listed row: the six texts in logical order, each followed by a tab, then the check
// mark as "1" or "0" and a line feed.
std::string PrivateLapText(const LapRows& rows, const std::vector<int>& selectedRows);

// One line of the private text.
struct ClipboardLap {
  std::array<std::string, kLapColumnCount> texts;  // by LapColumn; missing fields are empty
  std::optional<bool> checked;                     // none when the line carries no check mark
};

// Reads the private text: a line ends at a line feed (a carriage return before it is dropped),
// and text after the last line feed or from a zero character on is not read. The seventh field
// is the check mark when it starts with a decimal number (non-zero: on); fields beyond it are
// ignored. Text that is not UTF-8 is mended with U+FFFD.
std::vector<ClipboardLap> ParsePrivateLapText(std::string_view text);

// Replaces every row of the record with the laps. A lap whose lap text is a time (ParseLapTimeText)
// becomes a finished row whose lap (truncated to the record's precision) is also its split until the
// record is recalculated; any other lap becomes a named row. A lap without a check mark takes the
// default of new rows, `defaultCheck`.
void ReplaceWithClipboardLaps(CLapRecord& record, const std::vector<ClipboardLap>& laps,
                              bool defaultCheck);

}  // namespace kronlet
