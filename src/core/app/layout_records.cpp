/*
 * Serialises window placements, child-window layout records and toolbar buttons to and from flat
 * little-endian byte vectors. Writer appends to a caller-owned vector and Reader walks a span with
 * an unchecked cursor, both one field at a time, so each Encode and its Decode must list the same
 * fields in the same order. Before reading, each Decode sizes its result with CompleteRecords,
 * which limits how many records the Reader is asked for and so keeps its cursor inside the span.
 */
#include "core/app/layout_records.h"

#include <algorithm>

namespace kronlet {
namespace {

// Appends each value low byte first to the vector it refers to, so that vector must outlive the
// Writer.
class Writer {
 public:
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

  void U32(std::uint32_t value) { Bytes(value, 4); }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void I64(std::int64_t value) { Bytes(static_cast<std::uint64_t>(value), 8); }
  void U8(std::uint8_t value) { out_.push_back(value); }
  void Zeros(std::size_t count) { out_.insert(out_.end(), count, 0); }

 private:
  // Emits the low `count` bytes of value, least significant first: 0x01020304 with count 4 gives
  // 04 03 02 01.
  void Bytes(std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  std::vector<std::uint8_t>& out_;
};

// Reads fields in order; callers check the size beforehand.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint32_t U32() { return static_cast<std::uint32_t>(Bytes(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::int64_t I64() { return static_cast<std::int64_t>(Bytes(8)); }
  std::uint8_t U8() { return static_cast<std::uint8_t>(Bytes(1)); }
  void Skip(std::size_t count) { pos_ += count; }

 private:
  // Assembles `count` bytes little-endian into the low end of a 64-bit value and advances pos_;
  // I32 and I64 reinterpret the result as two's complement, so FF FF FF FF reads as -1.
  std::uint64_t Bytes(int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) value |= std::uint64_t{bytes_[pos_++]} << (8 * i);
    return value;
  }
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// Three 32-bit header fields and then eight 32-bit coordinates make 11 × 4 = 44 bytes, the
// WindowPlacement::kSize that DecodeWindowPlacement requires.
void Write(Writer& w, const WindowPlacement& p) {
  w.U32(p.length);
  w.U32(p.flags);
  w.U32(p.showCmd);
  for (const std::int32_t value :
       {p.minPosition.x, p.minPosition.y, p.maxPosition.x, p.maxPosition.y, p.normalPosition.left,
        p.normalPosition.top, p.normalPosition.right, p.normalPosition.bottom}) {
    w.I32(value);
  }
}

WindowPlacement ReadPlacement(Reader& r) {
  WindowPlacement p;
  p.length = r.U32();
  p.flags = r.U32();
  p.showCmd = r.U32();
  for (std::int32_t* field :
       {&p.minPosition.x, &p.minPosition.y, &p.maxPosition.x, &p.maxPosition.y, &p.normalPosition.left,
        &p.normalPosition.top, &p.normalPosition.right, &p.normalPosition.bottom}) {
    *field = r.I32();
  }
  return p;
}

}  // namespace

// A count below 1 yields no records. Otherwise the result is the smaller of count and the whole
// records that fit: 130 bytes of 60-byte records with count 5 gives min(5, 130 / 60 = 2) = 2, and
// the trailing 10 bytes are ignored.
std::size_t CompleteRecords(std::size_t byteCount, std::size_t recordSize, std::int32_t count) {
  if (count < 1) return 0;
  return std::min(static_cast<std::size_t>(count), byteCount / recordSize);
}

std::vector<std::uint8_t> EncodeWindowPlacement(const WindowPlacement& placement) {
  std::vector<std::uint8_t> bytes;
  Writer w(bytes);
  Write(w, placement);
  return bytes;
}

std::optional<WindowPlacement> DecodeWindowPlacement(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < WindowPlacement::kSize) return std::nullopt;
  Reader r(bytes);
  return ReadPlacement(r);
}

std::vector<std::uint8_t> EncodeChildLayout(std::span<const ChildLayoutRecord> records) {
  std::vector<std::uint8_t> bytes;
  Writer w(bytes);
  for (const ChildLayoutRecord& record : records) {
    w.I32(record.kind);
    w.I32(record.ordinal);
    w.I32(record.graphLink);
    w.I32(record.tabPosition);
    Write(w, record.placement);
  }
  return bytes;
}

std::vector<ChildLayoutRecord> DecodeChildLayout(std::span<const std::uint8_t> bytes, std::int32_t count) {
  // Because the vector is sized first, the loop reads exactly records × 60 bytes, which is never
  // more than bytes holds.
  std::vector<ChildLayoutRecord> records(CompleteRecords(bytes.size(), ChildLayoutRecord::kSize, count));
  Reader r(bytes);
  for (ChildLayoutRecord& record : records) {
    record.kind = r.I32();
    record.ordinal = r.I32();
    record.graphLink = r.I32();
    record.tabPosition = r.I32();
    record.placement = ReadPlacement(r);
  }
  return records;
}

std::vector<std::uint8_t> EncodeToolbarButtons(std::span<const ToolbarButtonRecord> buttons) {
  std::vector<std::uint8_t> bytes;
  Writer w(bytes);
  for (const ToolbarButtonRecord& button : buttons) {
    w.I32(button.command);
    w.I32(button.image);
    w.U8(button.style);
    // The padding after the one-byte style puts stringIndex at offset 16, so the record totals 4 +
    // 4 + 1 + 7 + 8 = 24 bytes.
    w.Zeros(7);
    w.I64(button.stringIndex);
  }
  return bytes;
}

std::vector<ToolbarButtonRecord> DecodeToolbarButtons(std::span<const std::uint8_t> bytes,
                                                      std::int32_t count) {
  std::vector<ToolbarButtonRecord> buttons(CompleteRecords(bytes.size(), ToolbarButtonRecord::kSize, count));
  Reader r(bytes);
  for (ToolbarButtonRecord& button : buttons) {
    button.command = r.I32();
    button.image = r.I32();
    button.style = r.U8();
    // The padding is passed over without being checked.
    r.Skip(7);
    button.stringIndex = r.I64();
  }
  return buttons;
}

}  // namespace kronlet
