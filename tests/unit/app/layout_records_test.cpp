/*
 * Tests the fixed-size little-endian records: a 44-byte window placement, 60-byte child layout
 * records that hold a placement at offset 16, and 24-byte toolbar button records with padding.
 * Expected bytes are read back through Field, which does not use the code under test, and each
 * encoding is decoded again and compared with its input. Decoding a sequence uses the smaller of
 * the count and the number of whole records.
 */
#include "core/app/layout_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace kronlet {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian field of the stored bytes, read independently of the code under test.
std::uint64_t Field(const Bytes& bytes, std::size_t offset, std::size_t size) {
  // Builds the value least significant byte first. at() throws when the offset runs past the end,
  // so a short buffer fails the test instead of reading beyond it.
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value |= std::uint64_t{bytes.at(offset + i)} << (8 * i);
  return value;
}

std::uint32_t U32(const Bytes& bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(Field(bytes, offset, 4));
}

// The negative points show the stored two's complement pattern: -1 is 0xFFFFFFFF and -31 is
// 0xFFFFFFE1. kShowMaximized is stored as 3 at offset 8.
const WindowPlacement kPlacement{44, 2, kShowMaximized, {-1, -2}, {-8, -31}, {100, 200, 900, 700}};

TEST(WindowPlacementRecord, StoresItsFieldsAtTheirOffsets) {
  const Bytes bytes = EncodeWindowPlacement(kPlacement);
  ASSERT_EQ(bytes.size(), 44u);
  const struct {
    std::size_t offset;
    std::uint32_t value;
  } fields[] = {{0, 44},          {4, 2},    {8, 3},    {12, 0xFFFFFFFF}, {16, 0xFFFFFFFE}, {20, 0xFFFFFFF8},
                {24, 0xFFFFFFE1}, {28, 100}, {32, 200}, {36, 900},        {40, 700}};
  for (const auto& f : fields) EXPECT_EQ(U32(bytes, f.offset), f.value) << "offset " << f.offset;
  EXPECT_EQ(DecodeWindowPlacement(bytes), kPlacement);
}

// Extra trailing bytes are ignored, and anything under 44 bytes gives nullopt.
TEST(WindowPlacementRecord, NeedsAll44Bytes) {
  Bytes bytes = EncodeWindowPlacement(kPlacement);
  bytes.push_back(0x77);
  EXPECT_EQ(DecodeWindowPlacement(bytes), kPlacement);
  bytes.resize(43);
  EXPECT_EQ(DecodeWindowPlacement(bytes), std::nullopt);
  EXPECT_EQ(DecodeWindowPlacement({}), std::nullopt);
}

// The second record starts at 60, so its first four fields sit at 60, 64, 68 and 72, where -7
// reads 0xFFFFFFF9. Bytes 16 to 59 of the first record equal the placement's own encoding.
TEST(ChildLayoutRecords, StoreSixtyBytesEachWithThePlacementAtSixteen) {
  const std::vector<ChildLayoutRecord> records{{kLayoutMeasurementWindow, 1, 2, 1, kPlacement},
                                               {kLayoutGraphWindow, 2, 0, -7, WindowPlacement{}}};
  const Bytes bytes = EncodeChildLayout(records);
  ASSERT_EQ(bytes.size(), 120u);
  EXPECT_EQ(U32(bytes, 60), 1u);  // kind of the second record
  EXPECT_EQ(U32(bytes, 64), 2u);
  EXPECT_EQ(U32(bytes, 68), 0u);
  EXPECT_EQ(U32(bytes, 72), 0xFFFFFFF9u);
  const Bytes placement = EncodeWindowPlacement(kPlacement);
  EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 60), placement);
  EXPECT_EQ(DecodeChildLayout(bytes, 2), records);
}

// A button has a 32-bit field at 0 and another at 4, one byte at 8, seven zero padding bytes at
// 9..15 and a 64-bit field at 16, where -2 reads 0xFFFFFFFFFFFFFFFE.
TEST(ToolbarButtonRecords, StoreTwentyFourBytesWithZeroPaddingThatReadingIgnores) {
  const std::vector<ToolbarButtonRecord> buttons{{32961, 4, 0x08, -2}, {0, -1, 0x01, 0x0102030405060708}};
  Bytes bytes = EncodeToolbarButtons(buttons);
  ASSERT_EQ(bytes.size(), 48u);
  EXPECT_EQ(U32(bytes, 0), 32961u);
  EXPECT_EQ(U32(bytes, 4), 4u);
  EXPECT_EQ(bytes[8], 0x08);
  EXPECT_EQ(Field(bytes, 9, 7), 0u);
  EXPECT_EQ(Field(bytes, 16, 8), 0xFFFFFFFFFFFFFFFEu);
  EXPECT_EQ(Field(bytes, 40, 8), 0x0102030405060708u);

  // The padding of both records, 9..15 and 33..39, is filled with 0xAA, and decoding must still
  // give the same buttons.
  for (std::size_t i = 9; i < 16; ++i) bytes[i] = bytes[24 + i] = 0xAA;
  EXPECT_EQ(DecodeToolbarButtons(bytes, 2), buttons);
}

// A count above the number of whole records uses only the whole ones, and a cut record at the end
// is never used. Zero, negative counts and the smallest int32 use none.
TEST(RecordSequences, UseOnlyTheCompleteRecordsTheCountAllows) {
  const struct {
    std::size_t wholeRecords;
    bool partRecord;  // a cut record follows the whole ones
    std::int32_t count;
    std::size_t used;
  } cases[] = {
      {2, false, 2, 2}, {2, false, 1, 1},  {2, false, 3, 2},
      {1, true, 2, 1},  {0, true, 1, 0},   {0, false, 5, 0},
      {2, false, 0, 0}, {2, false, -1, 0}, {2, false, std::numeric_limits<std::int32_t>::min(), 0},
  };
  for (const auto& c : cases) {
    // The buffer holds wholeRecords records, plus one record a byte short when partRecord is set.
    // For example, 1 whole plus a cut child record is 60 + 59 = 119 bytes.
    const auto size = [&](std::size_t recordSize) {
      return c.wholeRecords * recordSize + (c.partRecord ? recordSize - 1 : 0);
    };
    EXPECT_EQ(DecodeChildLayout(Bytes(size(60)), c.count).size(), c.used)
        << size(60) << " bytes, count " << c.count;
    EXPECT_EQ(DecodeToolbarButtons(Bytes(size(24)), c.count).size(), c.used)
        << size(24) << " bytes, count " << c.count;
  }
}

}  // namespace
}  // namespace kronlet
