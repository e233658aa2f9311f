/*
 * Moves lap rows to and from comma-separated files. EncodeCsv joins each row's texts in display
 * order and encodes them to code page 932, and WriteCsvFile stores the result atomically,
 * reporting which rows could not be written as shown. On reading, CsvParser takes bytes in any
 * pieces: Feed first settles the encoding from an optional UTF-8 byte order mark, then keeps any
 * incomplete last line in pending_ until more bytes or Finish arrive. Each complete line goes
 * through CsvLineToRow, which splits it with SplitCsvLine and pads time fractions. ReadCsvFile
 * drives the parser over a file in 1 MiB reads with a progress callback.
 */
#include "core/results/csv_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "core/app/atomic_file.h"
#include "core/app/text_encoding.h"

namespace kronlet {
namespace {

// Counts bytes that do not start with the bits 10, so each UTF-8 sequence counts once.
std::size_t CharacterCount(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Closes a file descriptor when leaving the scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::error_code LastError() { return {errno, std::generic_category()}; }

}  // namespace

CsvContents EncodeCsv(const LapRows& rows, const ColumnOrder& order) {
  const ColumnOrder& columns = IsColumnPermutation(order) ? order : kLogicalColumnOrder;
  CsvContents contents;
  Cp932Encoder encoder;
  std::string line;
  int r = 0;
  for (const LapRow& row : rows) {
    line.clear();
    bool altered = false;
    // Fields are written without quoting, so a comma inside a text is written as it stands.
    for (std::size_t position = 0; position < columns.size(); ++position) {
      if (position > 0) line.push_back(',');
      const std::string& text = row.texts[static_cast<std::size_t>(columns[position])];
      const std::size_t start = line.size();
      line += text;
      if (text.find('\n') != std::string::npos) {
        std::replace(line.begin() + static_cast<std::ptrdiff_t>(start), line.end(), '\n', ' ');
        altered = true;
      }
    }
    // A positive result from Append marks the row altered, as does a line feed replaced above;
    // alteredRows holds zero-based row indexes.
    if (encoder.Append(line, contents.bytes, kCsvReplacement) > 0) altered = true;
    contents.bytes += "\r\n";
    if (altered) contents.alteredRows.push_back(r);
    ++r;
  }
  return contents;
}

CsvWriteResult WriteCsvFile(const std::filesystem::path& path, const LapRows& rows,
                            const ColumnOrder& order) {
  CsvContents contents = EncodeCsv(rows, order);
  CsvWriteResult result;
  // The altered rows are returned even when the write fails.
  if (!WriteFileAtomically(path, contents.bytes, &result.error) && !result.error) {
    result.error = std::make_error_code(std::errc::io_error);  // a failure never reads as success
  }
  result.alteredRows = std::move(contents.alteredRows);
  return result;
}

std::array<std::string, kLapColumnCount> SplitCsvLine(std::string_view line) {
  std::array<std::string, kLapColumnCount> texts;
  const auto commas = std::count(line.begin(), line.end(), ',');
  // With at most five fields, they fill the columns from the left and the rest stay empty.
  if (commas < kLapColumnCount - 1) {
    std::size_t column = 0;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = line.find(',', start);
      texts[column++] = line.substr(start, comma == std::string_view::npos ? comma : comma - start);
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    return texts;
  }
  // The last five fields from the end; there are enough commas for every search to find one.
  std::size_t end = line.size();
  // With five or more commas, the last five fields are taken from the right and the name keeps
  // every extra comma: "a,b,1,2,3,4,5" gives the name "a,b".
  for (int column = kColumnAverage; column >= kColumnStart; --column) {
    const std::size_t comma = line.rfind(',', end - 1);
    texts[static_cast<std::size_t>(column)] = line.substr(comma + 1, end - comma - 1);
    end = comma;
  }
  texts[kColumnName] = line.substr(0, end);
  return texts;
}

std::string NormaliseTimeFraction(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return std::string(text);
  std::string_view fraction = text.substr(dot + 1);
  // Anything from a second '.' on is dropped: "1.2.3" gives "1.200".
  fraction = fraction.substr(0, fraction.find('.'));
  const std::size_t characters = CharacterCount(fraction);
  if (characters >= 3) return std::string(text);
  std::string normalised(text.substr(0, dot + 1));
  normalised += fraction;
  // Pads in characters, not bytes: "0:01:02.5" gives "0:01:02.500", and "0:01:02." gives
  // "0:01:02.000".
  normalised.append(3 - characters, '0');
  return normalised;
}

LapRow CsvLineToRow(std::string_view line, bool checked) {
  LapRow row;
  row.texts = SplitCsvLine(line);
  // Padding comes before the lap parse, so "0:00:01.5" reads as 1500 ms.
  for (const int column : {kColumnSplit, kColumnLap, kColumnAverage}) {
    std::string& text = row.texts[static_cast<std::size_t>(column)];
    text = NormaliseTimeFraction(text);
  }
  row.checked = checked;
  // Only a lap text that is a time makes a measured lap; anything else would enter the sums as a
  // made-up value. The texts stay as read either way.
  if (const std::optional<TimeMs> lap = ParseLapTimeText(row.texts[kColumnLap])) row.data.SetValue(*lap);
  return row;
}

std::string CsvParser::Decode(std::string_view bytes) const { return utf8_ ? SanitizeUtf8(bytes) : Cp932ToUtf8(bytes); }

void CsvParser::Feed(std::string_view bytes) {
  if (!encodingKnown_) {
    // The encoding follows from the first three bytes, which may come in more than one piece.
    pending_ += bytes;
    // Waits only while the bytes so far could still be the start of a byte order mark; any other
    // first byte settles code page 932 at once.
    if (pending_.size() < kUtf8Bom.size() && kUtf8Bom.starts_with(pending_)) return;
    DecideEncoding();
    // The held bytes are moved out of pending_ first, because FeedLines appends to pending_ and
    // must not read a view into it.
    const std::string held = std::move(pending_);
    pending_.clear();
    FeedLines(held);
    return;
  }
  FeedLines(bytes);
}

void CsvParser::DecideEncoding() {
  encodingKnown_ = true;
  if (pending_.starts_with(kUtf8Bom)) {
    utf8_ = true;
    pending_.erase(0, kUtf8Bom.size());
  }
}

void CsvParser::FeedLines(std::string_view bytes) {
  // Only text up to the last line feed is decoded; a multi-byte character cut at a piece boundary
  // stays whole in pending_.
  const std::size_t lastEnd = bytes.rfind('\n');
  if (lastEnd == std::string_view::npos) {
    pending_ += bytes;
    return;
  }
  const std::string_view complete = bytes.substr(0, lastEnd + 1);
  if (pending_.empty()) {
    ParseLines(complete);
  } else {
    pending_ += complete;
    ParseLines(pending_);
  }
  // Assigned only after ParseLines has decoded pending_ into its own copy.
  pending_.assign(bytes.substr(lastEnd + 1));
}

void CsvParser::Finish() {
  // Input too short to decide, such as an empty file, counts as code page 932.
  if (!encodingKnown_) DecideEncoding();
  if (pending_.empty()) return;
  // A last line without a line feed still becomes a row; a file ending in a line feed adds no
  // empty row.
  rows_.push_back(CsvLineToRow(Decode(pending_), checked_));
  pending_.clear();
}

void CsvParser::ParseLines(std::string_view completeLines) {
  // Line feeds survive the decoding: neither a code page 932 character nor a UTF-8 sequence contains
  // the byte 0x0A, and an invalid byte before one is replaced on its own.
  const std::string text = Decode(completeLines);
  std::string_view rest(text);
  // Every line, even an empty one, becomes a row; a carriage return before its line feed is
  // dropped.
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    rows_.push_back(CsvLineToRow(line, checked_));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
}

std::vector<LapRow> ParseCsv(std::string_view bytes, bool checked) {
  CsvParser parser(checked);
  parser.Feed(bytes);
  parser.Finish();
  return std::move(parser.Rows());
}

CsvReadResult ReadCsvFile(const std::filesystem::path& path, bool checked,
                          const CsvProgress& progress) {
  CsvReadResult result;
  // Not blocking, so that a named pipe given as the file cannot hold the program.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
    result.status = CsvReadStatus::CannotOpen;
    result.error = LastError();
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.status = CsvReadStatus::CannotOpen;
    result.error = std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory
                                                              : std::errc::not_supported);
    return result;
  }
  const auto total = static_cast<std::uint64_t>(info.st_size);
  CsvParser parser(checked);
  // One buffer of 1 MiB is reused for every read.
  std::string buffer(std::size_t{1} << 20, '\0');
  std::uint64_t done = 0;
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      result.status = CsvReadStatus::ReadFailed;
      result.error = LastError();
      return result;
    }
    if (got == 0) break;
    parser.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    done += static_cast<std::uint64_t>(got);
    // The total passed never falls below the bytes read, so a file that grows while read cannot
    // report more than 100%. Returning false cancels, and no rows are returned.
    if (progress && !progress(done, std::max(done, total))) {
      result.status = CsvReadStatus::Cancelled;
      return result;
    }
  }
  parser.Finish();
  // A read failure or cancellation returns earlier, so rows are only filled on a full read.
  result.rows = std::move(parser.Rows());
  return result;
}

}  // namespace kronlet
