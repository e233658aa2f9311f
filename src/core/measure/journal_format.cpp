/*
 * Encodes and decodes the run journal's bytes. JournalRecordEncoder appends one record to a
 * string: Begin reserves the 8-byte record header, the field calls append varints and texts, and
 * End fills in the length and checksum. JournalReader checks the file header on its first Next
 * call, then frames each record, verifies its CRC-32C and hands the payload to FieldDecoder
 * through DecodeFields. At the first problem it records what was dropped and stops for good.
 * RejectLastRecord lets the caller take back the last record when its contents do not fit.
 */
#include "core/measure/journal_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace kronlet {
namespace {

// Slicing-by-8 tables of the reflected Castagnoli polynomial.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table 0 holds the CRC of each single byte, computed one bit at a time.
constexpr CrcTables MakeCrcTables() {
  CrcTables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? (c >> 1) ^ 0x82F63B78u : c >> 1;
    t[0][i] = c;
  }
  // Table s gives the effect of byte i followed by s zero bytes, so Crc32c can fold eight bytes
  // per step.
  for (std::size_t s = 1; s < 8; ++s) {
    for (std::size_t i = 0; i < 256; ++i) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFFu];
  }
  return t;
}

constexpr CrcTables kCrcTables = MakeCrcTables();

// All fixed-width integers are written and read least significant byte first, whatever the host's
// byte order.
void PutFixed32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

void PutFixed64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

void StoreFixed32(char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

std::uint32_t LoadFixed32(const char* at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(at[i])) << (8 * i);
  return value;
}

std::uint64_t LoadFixed64(const char* at) {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
  return value;
}

enum RowFlags : std::uint64_t {
  kRowChecked = 1,
  kRowRunning = 2,
  kRowMeasured = 4,
};

// The smallest encoded row: flags, value and six empty texts, one byte each.
constexpr std::size_t kMinRowBytes = 8;

// Reads the fields of one payload; every read fails instead of running past the end.
class FieldDecoder {
 public:
  explicit FieldDecoder(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Remaining() const { return bytes_.size() - position_; }

  // LEB128: seven bits per byte, low groups first, with the high bit set on every byte but the
  // last. For example, the bytes AC 02 decode to 0x2C + (2 << 7) = 300. At most ten bytes are
  // read, and the loop can only end through one of its returns.
  bool Unsigned(std::uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (position_ >= bytes_.size()) return false;
      const auto byte = static_cast<unsigned char>(bytes_[position_++]);
      // The tenth byte supplies only bit 63, so any larger byte, including one with the
      // continuation bit set, would overflow 64 bits.
      if (shift == 63 && byte > 1) return false;
      value |= static_cast<std::uint64_t>(byte & 0x7Fu) << shift;
      if ((byte & 0x80u) == 0) return true;
    }
    return false;
  }

  bool Signed(std::int64_t& value) {
    std::uint64_t raw = 0;
    if (!Unsigned(raw)) return false;
    // Zigzag undoes the encoder's mapping: raw 3 gives (3 >> 1) ^ -1 = -2, raw 2 gives 1, and raw
    // 1 gives -1.
    value = static_cast<std::int64_t>(raw >> 1) ^ -static_cast<std::int64_t>(raw & 1u);
    return true;
  }

  bool Int32(std::int32_t& value) {
    std::int64_t wide = 0;
    if (!Signed(wide) || wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max()) {
      return false;
    }
    value = static_cast<std::int32_t>(wide);
    return true;
  }

  // A row index or a count: 0 to 2^31 - 1.
  bool Index(std::int32_t& value) {
    // Rejecting values above the int32 maximum keeps the cast that follows exact and keeps
    // negative indices out.
    std::uint64_t raw = 0;
    if (!Unsigned(raw) || raw > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
  }

  bool Text(std::string& text) {
    std::uint64_t length = 0;
    // The length is checked against the bytes left before anything is copied, so a damaged length
    // cannot read past the payload.
    if (!Unsigned(length) || length > Remaining()) return false;
    text.assign(bytes_.substr(position_, static_cast<std::size_t>(length)));
    position_ += static_cast<std::size_t>(length);
    return true;
  }

  bool Row(LapRow& row) {
    std::uint64_t flags = 0;
    std::uint64_t ms = 0;
    // A value above kMaxTimeMs fails the row, and with it the whole record.
    if (!Unsigned(flags) || !Unsigned(ms) || ms > kMaxTimeMs) return false;
    row.checked = (flags & kRowChecked) != 0;
    row.running = (flags & kRowRunning) != 0;
    // The value stays with a record that is no longer measured, as it does in the list.
    row.data = CLapData(static_cast<TimeMs>(ms));
    if ((flags & kRowMeasured) == 0) row.data.ClearMeasured();
    for (std::string& text : row.texts) {
      if (!Text(text)) return false;
    }
    return true;
  }

  bool Rows(std::vector<LapRow>& rows) {
    std::int32_t count = 0;
    // The count is checked against the bytes left before anything is reserved for it.
    if (!Index(count) || static_cast<std::size_t>(count) > Remaining() / kMinRowBytes) return false;
    // Each row's fields are read in the order JournalRecordEncoder::Row writes them: flags, value,
    // then every text.
    rows.resize(static_cast<std::size_t>(count));
    for (LapRow& row : rows) {
      if (!Row(row)) return false;
    }
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

// Fields are read in the order the recorder writes them for each kind. Bytes left over after the
// known fields are ignored, which lets later versions append fields.
bool DecodeFields(FieldDecoder& in, JournalEvent& e) {
  switch (e.kind) {
    case JournalRecordKind::WindowOpened:
      return in.Text(e.title) && in.Int32(e.window.lapPrecision) && in.Int32(e.window.clockPrecision) &&
             in.Int32(e.window.historyCapacity);
    case JournalRecordKind::Renamed: return in.Text(e.title);
    case JournalRecordKind::Closed:
    case JournalRecordKind::ResultsSaved:
    case JournalRecordKind::Resumed: return true;
    case JournalRecordKind::RunStarted: return in.Index(e.row);
    case JournalRecordKind::Suspended:
    case JournalRecordKind::Stopped:
    case JournalRecordKind::DisplaysShown: return in.Text(e.elapsedDisplay) && in.Text(e.lapDisplay);
    case JournalRecordKind::RowsWritten: return in.Index(e.row) && in.Rows(e.rows);
    // A removal range with its first row after its last row is rejected as a bad record.
    case JournalRecordKind::RowsRemoved: return in.Index(e.row) && in.Index(e.lastRow) && e.row <= e.lastRow;
    case JournalRecordKind::RowsReplaced: return in.Rows(e.rows);
    case JournalRecordKind::HistoryAdded: return in.Text(e.elapsedDisplay) && in.Text(e.lapDisplay) && in.Rows(e.rows);
    case JournalRecordKind::HistoryDeleted: {
      std::uint64_t all = 0;
      // The flag is written as an unsigned 0 or 1; any other value is rejected.
      if (!in.Unsigned(all) || all > 1) return false;
      e.all = all != 0;
      return true;
    }
    // -1 is the only negative index allowed, and it stands for no selection.
    case JournalRecordKind::HistorySelected: return in.Int32(e.row) && e.row >= -1;
  }
  // Reached only for a kind value outside the enumeration, which IsKnownKind excludes before this
  // is called.
  return false;
}

// Kinds run without gaps from WindowOpened to HistorySelected, so a range test covers them all.
bool IsKnownKind(std::uint8_t kind) {
  return kind >= static_cast<std::uint8_t>(JournalRecordKind::WindowOpened) &&
         kind <= static_cast<std::uint8_t>(JournalRecordKind::HistorySelected);
}

}  // namespace

// The register is inverted on entry and on exit, so Crc32c(b, Crc32c(a)) equals the CRC of a
// followed by b. Records rely on this to checksum the length bytes and the payload without joining
// them.
std::uint32_t Crc32c(std::string_view bytes, std::uint32_t crc) {
  crc = ~crc;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  const auto& t = kCrcTables;
  // The first four bytes are XORed into the register and the other four are looked up directly, so
  // each of the eight tables handles one byte position.
  while (n >= 8) {
    const std::uint32_t lo = crc ^ (static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                    static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    crc = t[7][lo & 0xFFu] ^ t[6][(lo >> 8) & 0xFFu] ^ t[5][(lo >> 16) & 0xFFu] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
          t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    p += 8;
    n -= 8;
  }
  while (n-- > 0) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFFu];
  return ~crc;
}

// 16 magic bytes, 4 version bytes and 4 CRC bytes make up kJournalHeaderBytes (24).
std::string EncodeJournalHeader(std::uint32_t version) {
  std::string header(kJournalMagic);
  PutFixed32(header, version);
  PutFixed32(header, Crc32c(header));
  return header;
}

void JournalRecordEncoder::Begin(JournalRecordKind kind, FileTime stamp) {
  // start_ marks where this record begins, so several records (as well as a leading header) can
  // share one string.
  start_ = out_.size();
  // The zero bytes are placeholders that End overwrites with the length and the CRC.
  out_.append(kJournalRecordHeaderBytes, '\0');
  out_.push_back(static_cast<char>(kind));
  PutFixed64(out_, stamp);
}

void JournalRecordEncoder::Unsigned(std::uint64_t value) {
  while (value >= 0x80u) {
    out_.push_back(static_cast<char>((value & 0x7Fu) | 0x80u));
    value >>= 7;
  }
  out_.push_back(static_cast<char>(value));
}

void JournalRecordEncoder::Signed(std::int64_t value) {
  // The shift by 63 spreads the sign bit across all bits, so -1 encodes as 1, 1 as 2 and -2 as 3,
  // and small magnitudes stay short.
  Unsigned((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void JournalRecordEncoder::Text(std::string_view text) {
  Unsigned(text.size());
  out_.append(text);
}

void JournalRecordEncoder::Row(const LapRow& row) {
  std::uint64_t flags = 0;
  if (row.checked) flags |= kRowChecked;
  if (row.running) flags |= kRowRunning;
  if (row.data.IsMeasured()) flags |= kRowMeasured;
  Unsigned(flags);
  Unsigned(row.data.Value());
  for (const std::string& text : row.texts) Text(text);
}

void JournalRecordEncoder::End() {
  const std::size_t payload = out_.size() - start_ - kJournalRecordHeaderBytes;
  char* header = out_.data() + start_;
  StoreFixed32(header, static_cast<std::uint32_t>(payload));
  // The CRC starts over the four length bytes and continues over the payload, matching the check
  // in JournalReader::Next.
  const std::uint32_t crc =
      Crc32c(std::string_view(out_).substr(start_ + kJournalRecordHeaderBytes, payload), Crc32c({header, 4}));
  StoreFixed32(header + 4, crc);
}

JournalReader::JournalReader(std::string_view bytes) : bytes_(bytes) {}

void JournalReader::Stop(JournalProblemKind kind, std::size_t offset) {
  stopped_ = true;
  JournalProblem problem;
  problem.kind = kind;
  problem.offset = offset;
  // Everything from the offset to the end of the input counts as dropped.
  problem.droppedBytes = bytes_.size() - offset;
  problem.version = version_;
  problem_ = problem;
}

bool JournalReader::ReadHeader() {
  started_ = true;
  // An empty input stops without a problem, so an empty file reads as a journal with no records.
  if (bytes_.empty()) {
    stopped_ = true;
    return false;
  }
  // Only a prefix of the magic is compared for a short input: a file cut off inside the magic is
  // reported as torn rather than foreign.
  const std::size_t compared = std::min(bytes_.size(), kJournalMagic.size());
  if (bytes_.substr(0, compared) != kJournalMagic.substr(0, compared)) {
    Stop(JournalProblemKind::Foreign, 0);
    return false;
  }
  if (bytes_.size() < kJournalHeaderBytes) {
    Stop(JournalProblemKind::TornRecord, 0);
    return false;
  }
  const std::uint32_t version = LoadFixed32(bytes_.data() + kJournalMagic.size());
  const std::uint32_t crc = LoadFixed32(bytes_.data() + kJournalMagic.size() + 4);
  // The stored CRC covers the magic and the version, the first 20 bytes.
  if (crc != Crc32c(bytes_.substr(0, kJournalMagic.size() + 4))) {
    Stop(JournalProblemKind::BadChecksum, 0);
    return false;
  }
  version_ = version;
  if (version != kJournalFormatVersion) {
    // Version 0 was never written; anything else unknown comes from a later program.
    Stop(version > kJournalFormatVersion ? JournalProblemKind::NewerFormat : JournalProblemKind::Foreign, 0);
    return false;
  }
  position_ = kJournalHeaderBytes;
  return true;
}

bool JournalReader::Next(JournalEvent& event) {
  // The header is read once, on the first call; after a failure stopped_ is set, so later calls
  // return false.
  if (!started_ && !ReadHeader()) return false;
  if (stopped_ || position_ == bytes_.size()) return false;

  const std::size_t offset = position_;
  const std::string_view rest = bytes_.substr(offset);
  // A power loss can leave the space of an unfinished write filled with zeros.
  const bool allZero = rest.find_first_not_of('\0') == std::string_view::npos;
  if (rest.size() < kJournalRecordHeaderBytes || allZero) {
    Stop(JournalProblemKind::TornRecord, offset);
    return false;
  }
  // rest.size() is at least kJournalRecordHeaderBytes here, so the subtraction below cannot wrap.
  const std::uint32_t length = LoadFixed32(rest.data());
  const std::uint32_t crc = LoadFixed32(rest.data() + 4);
  // An implausible length is reported as a checksum problem, since its bytes must have been
  // changed.
  if (length > kMaxJournalRecordBytes) {
    Stop(JournalProblemKind::BadChecksum, offset);
    return false;
  }
  // A record that claims more bytes than remain is taken as a write that was cut off, not as
  // damage.
  if (rest.size() - kJournalRecordHeaderBytes < length) {
    Stop(JournalProblemKind::TornRecord, offset);
    return false;
  }
  const std::string_view payload = rest.substr(kJournalRecordHeaderBytes, length);
  // Kind and stamp are checked only after the checksum, so their bytes can be trusted to be the
  // ones written.
  if (crc != Crc32c(payload, Crc32c(rest.substr(0, 4)))) {
    Stop(JournalProblemKind::BadChecksum, offset);
    return false;
  }
  // A payload needs one kind byte plus an 8-byte stamp.
  if (payload.size() < 9 || !IsKnownKind(static_cast<std::uint8_t>(payload[0]))) {
    Stop(JournalProblemKind::BadRecord, offset);
    return false;
  }
  // Resetting the event clears the fields of whatever kind it held before, so only this kind's
  // fields are filled.
  event = JournalEvent{};
  event.kind = static_cast<JournalRecordKind>(payload[0]);
  event.stamp = LoadFixed64(payload.data() + 1);
  FieldDecoder fields(payload.substr(9));
  if (!DecodeFields(fields, event)) {
    Stop(JournalProblemKind::BadRecord, offset);
    return false;
  }
  recordOffset_ = offset;
  haveRecord_ = true;
  // position_ moves only after the record has fully decoded, so intactBytes never counts a
  // rejected record.
  position_ = offset + kJournalRecordHeaderBytes + length;
  return true;
}

void JournalReader::RejectLastRecord() {
  if (stopped_ || !haveRecord_) return;
  // Moving position_ back makes intactBytes end before the rejected record, and Stop counts it
  // among the dropped bytes.
  position_ = recordOffset_;
  Stop(JournalProblemKind::BadRecord, recordOffset_);
}

}  // namespace kronlet
