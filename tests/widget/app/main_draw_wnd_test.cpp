#include "widgets/app/main_draw_wnd.h"

#include <gtest/gtest.h>

#include <QImage>

#include "widgets/app/program_version.h"

namespace kronlet {
namespace {

struct Ink {
  QRect box;
  int count = 0;
  void Add(int x, int y) {
    box |= QRect(x, y, 1, 1);
    ++count;
  }
};

TEST(MainDrawWnd, CaptionSitsInTheBottomRightCornerWithAWhiteCopyOnTop) {
  CMainDrawWnd area;
  EXPECT_EQ(area.Caption(), QStringLiteral("Kronlet Ver ") + ProgramVersion());
  QFont font = area.font();
  font.setStyleStrategy(QFont::NoAntialias);  // pure black and white pixels
  area.setFont(font);
  area.resize(420, 260);
  const QImage image = area.grab().toImage();

  Ink black;
  Ink white;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel == qRgb(0, 0, 0)) black.Add(x, y);
      if (pixel == qRgb(255, 255, 255)) white.Add(x, y);
    }
  }
  ASSERT_GT(black.count, 0);
  ASSERT_GT(white.count, 0);
  // The white copy lies one pixel right of and below the black text.
  EXPECT_EQ(white.box.left(), black.box.left() + 1);
  EXPECT_EQ(white.box.top(), black.box.top() + 1);
  // Both inside the margins, against the bottom-right corner.
  EXPECT_LE(white.box.right(), image.width() - 3);
  EXPECT_LE(white.box.bottom(), image.height() - 3);
  EXPECT_GT(black.box.right(), image.width() - 12);
  EXPECT_GT(black.box.bottom(), image.height() - 12);
  EXPECT_LT(black.box.left(), image.width() - 40);
  // Drawn last, the white copy covers the black text where the two overlap.
  EXPECT_GT(white.count, black.count);
}

}  // namespace
}  // namespace kronlet
