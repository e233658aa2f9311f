/*
 * Checks where digit glyphs sit in a strip of 14-pixel cells ordered 0 to 9, colon, point; where
 * each precision's display text starts, so that all precisions end at one x; how glyphs are
 * centred vertically; and how colour values split into bytes.
 */
#include "core/measure/digit_layout.h"

#include <gtest/gtest.h>

#include "core/app/color_ref.h"
#include "core/measure/time_values.h"

namespace kronlet {
namespace {

TEST(DigitLayout, GlyphOffsetsFollowTheStripOrder) {
  const std::string_view order = "0123456789:.";
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(DigitGlyphOffset(order[i]), static_cast<int>(i) * kDigitGlyphWidth) << order[i];
  }
  EXPECT_EQ(DigitGlyphOffset(':'), 140);
  EXPECT_EQ(DigitGlyphOffset('.'), 154);
  // Characters outside the strip, including a byte above 127, give -1.
  for (char c : {' ', '-', '/', 'a', '\0', '\xEF'}) EXPECT_EQ(DigitGlyphOffset(c), -1);
}

// The longest display text of every precision ends at the same x, so the displays line up.
TEST(DigitLayout, EveryPrecisionsDisplayTextEndsAtTheSameX) {
  struct Case {
    LapPrecision precision;
    int startX;
  };
  for (const Case c : {Case{0, 3}, Case{1, 17}, Case{2, 31}, Case{3, 59}}) {
    EXPECT_EQ(DigitTextStartX(c.precision), c.startX);
    for (TimeMs ms : {TimeMs{0}, TimeMs{3723456}, kMaxTimeMs}) {
      const std::string text = FormatDisplayText(ms, c.precision);
      EXPECT_EQ(DigitGlyphX(c.startX, static_cast<int>(text.size())), kDigitTextEndX)
          << c.precision << " " << text;
    }
  }
  for (LapPrecision other : {-1, 4, 100}) EXPECT_EQ(DigitTextStartX(other), 3);
}

TEST(DigitLayout, GlyphsAreCentredVertically) {
  // The top is half the height beyond the 22-pixel glyph, rounded down: a height of 31 gives 4.
  EXPECT_EQ(DigitGlyphTop(22), 0);
  EXPECT_EQ(DigitGlyphTop(28), 3);
  EXPECT_EQ(DigitGlyphTop(31), 4);
  // The strip is twelve 14-pixel cells, 168 wide, and 22 high.
  EXPECT_TRUE(IsDigitStripSize(168, 22));
  EXPECT_FALSE(IsDigitStripSize(169, 22));
  EXPECT_FALSE(IsDigitStripSize(168, 23));
}

TEST(ColorRef, BytesAreRedGreenBlueFromTheLowEnd) {
  EXPECT_EQ(RgbFromColorRef(0x00336699), (RgbColor{0x99, 0x66, 0x33}));
  EXPECT_EQ(RgbFromColorRef(255), (RgbColor{255, 0, 0}));
  // The top byte is ignored; -1 sets every bit, so all three channels are 255.
  EXPECT_EQ(RgbFromColorRef(0x7F000000), (RgbColor{0, 0, 0}));
  EXPECT_EQ(RgbFromColorRef(-1), (RgbColor{255, 255, 255}));
}

}  // namespace
}  // namespace kronlet
