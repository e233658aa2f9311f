/*
 * Checks the drawn picture sets and how icons are shared. Each strip picture must be 16 by 16,
 * have more than 20 mostly opaque pixels and differ byte for byte from every other. Each command's
 * icon must equal the picture its index selects, and measure buttons must come in a coloured and
 * an all-grey variant. Repeated icon calls must return one cached icon. Pixels first converts
 * every pixmap to ARGB32, so byte and QImage comparisons don't depend on the source format.
 */
#include "widgets/common/images.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <set>
#include <vector>

#include "core/app/command_images.h"
#include "core/app/commands.h"
#include "widgets/measure/bar_icons.h"

namespace kronlet {
namespace {

// A single format makes equal pictures compare equal and gives them identical bytes, whatever
// format the pixmap held internally.
QImage Pixels(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

// Counts pixels with alpha above 128, that is, more than half opaque; a fully transparent picture
// gives 0.
int OpaquePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 128;
  }
  return count;
}

TEST(Images, EveryStripPictureIsDrawnAndDistinct) {
  std::set<QByteArray> seen;
  for (int i = 0; i < kCommandImageCount; ++i) {
    const QImage image = Pixels(CommandStripImage(i));
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_GT(OpaquePixels(image), 20) << "image " << i;
    // The set is keyed on the raw pixel bytes, so two indices drawing the same picture make
    // insert's second false. This works because Pixels gives every image the same size and format.
    EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())).second)
        << "image " << i << " repeats another";
  }
  // The strip lays the pictures in one row, 16 pixels each, so 10 pictures would give a 160 by 16
  // strip.
  EXPECT_EQ(CommandStrip().size(), QSize(16 * kCommandImageCount, 16));
}

TEST(Images, CommandsShowThePictureOfTheirIndex) {
  for (const CommandInfo& info : AllCommands()) {
    const QIcon icon = CommandIcon(info.id);
    const int index = CommandImageIndex(info.id);
    const int popup = PopupImageIndex(info.id);
    // A command with neither a strip index nor a popup index must have a null icon.
    if (index < 0 && popup < 0) {
      EXPECT_TRUE(icon.isNull()) << info.id;
      continue;
    }
    // When a command has both indices, the strip index takes precedence.
    const QImage expected = Pixels(index >= 0 ? CommandStripImage(index) : PopupStripImage(popup));
    EXPECT_EQ(Pixels(icon.pixmap(16)), expected) << info.id;
    EXPECT_GT(OpaquePixels(expected), 20) << info.id;
  }
  // The tray and tab start is the same picture as the start command.
  EXPECT_EQ(Pixels(PopupStripImage(PopupImageIndex(CommandId::TrayStart))),
            Pixels(CommandStripImage(CommandImageIndex(CommandId::Start))));
}

TEST(Images, MeasureButtonsHaveGreyedVariants) {
  for (int i : {kMeasureImageStart, kMeasureImageStop, kMeasureImageLap, kMeasureImageSuspend}) {
    const QImage normal = Pixels(MeasureButtonImage(i, false));
    const QImage greyed = Pixels(MeasureButtonImage(i, true));
    ASSERT_EQ(normal.size(), QSize(kMeasureImageSize, kMeasureImageSize));
    EXPECT_GT(OpaquePixels(normal), 60) << i;
    bool coloured = false;
    bool grey = true;
    for (int y = 0; y < normal.height(); ++y) {
      for (int x = 0; x < normal.width(); ++x) {
        const QRgb n = normal.pixel(x, y);
        const QRgb g = greyed.pixel(x, y);
        // coloured needs at least one mostly opaque normal pixel with unequal channels. grey
        // requires every greyed pixel, transparent ones included, to have equal red, green and
        // blue.
        coloured |= qAlpha(n) > 128 && (qRed(n) != qGreen(n) || qGreen(n) != qBlue(n));
        grey &= qRed(g) == qGreen(g) && qGreen(g) == qBlue(g);
      }
    }
    EXPECT_TRUE(coloured) << i;
    EXPECT_TRUE(grey) << i;
    // The icon's Disabled mode must give exactly the greyed picture.
    EXPECT_EQ(MeasureButtonIcon(i).pixmap(kMeasureImageSize, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32),
              greyed);
  }
}

TEST(Images, WindowTrayAndApplicationIcons) {
  std::set<QByteArray> seen;
  for (WindowIcon kind : {WindowIcon::Stopped, WindowIcon::Running, WindowIcon::Suspended, WindowIcon::Graph}) {
    const QImage image = Pixels(WindowStateIcon(kind).pixmap(16));
    EXPECT_GT(OpaquePixels(image), 20);
    EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes())).second);
  }
  // The two tray states must look different, and the false state must be the application icon.
  EXPECT_NE(Pixels(TrayIcon(true).pixmap(16)), Pixels(TrayIcon(false).pixmap(16)));
  EXPECT_EQ(Pixels(TrayIcon(false).pixmap(16)), Pixels(AppIcon().pixmap(16)));
  EXPECT_EQ(AppIcon().pixmap(48).size(), QSize(48, 48));
}

// Windows and dialogs come and go all day; their icons must be the same icon objects each time,
// or Qt's pixmap cache fills with a copy of every picture for every window ever opened.
TEST(Images, IconsAreDrawnOnceAndShared) {
  const std::vector<std::function<QIcon()>> makers = {
      [] { return CommandIcon(CommandId::EditLapTime); },
      [] { return WindowStateIcon(WindowIcon::Running); },
      [] { return AppIcon(); },
      [] { return MeasureButtonIcon(kMeasureImageLap); },
      [] { return DeleteHistoryIcon(); },
  };
  std::set<qint64> keys;
  for (std::size_t i = 0; i < makers.size(); ++i) {
    // cacheKey identifies the icon's shared data. Calling one maker twice must give the same key,
    // and different makers must give different keys.
    const qint64 key = makers[i]().cacheKey();
    EXPECT_EQ(makers[i]().cacheKey(), key) << "icon " << i << " is drawn again";
    EXPECT_TRUE(keys.insert(key).second) << "icon " << i << " is another icon's";
  }
  // Each measure button index has its own icon rather than one shared icon.
  EXPECT_NE(MeasureButtonIcon(kMeasureImageStart).cacheKey(), MeasureButtonIcon(kMeasureImageStop).cacheKey());
}

}  // namespace
}  // namespace kronlet
