// The digit-image test (dialog 200): what it says of a file, and the sample drawn glyph by glyph
// from the file's strip or, for any file it cannot use, from the built-in strip on black.
#include "widgets/app/test_bitmap_dlg.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

#include "core/measure/digit_layout.h"
#include "support/next_dialog.h"
#include "widgets/app/option_pages.h"
#include "widgets/measure/digit_strip.h"

namespace kronlet {
namespace {

class TestBitmapTest : public ::testing::Test {
 protected:
  TestBitmapTest() {
    // A strip whose twelve glyphs are plain colours of their own, with a dot at each glyph's
    // top left so that a glyph copied from the wrong place shows.
    QImage strip(kDigitStripWidth, kDigitStripHeight, QImage::Format_RGB32);
    for (int g = 0; g < kDigitGlyphCount; ++g) {
      for (int y = 0; y < kDigitGlyphHeight; ++y) {
        for (int x = 0; x < kDigitGlyphWidth; ++x) {
          strip.setPixelColor(g * kDigitGlyphWidth + x, y,
                              x == 0 && y == 0 ? Qt::white : QColor(20 * g, 100, 255 - 20 * g));
        }
      }
    }
    EXPECT_TRUE(strip.save(Path("good.png")));
    EXPECT_TRUE(strip.transformed(QTransform().rotate(90)).save(Path("turned.png")));
    Write("text.png", "not an image at all");
    // The header of the good file without its image data.
    QFile good(Path("good.png"));
    EXPECT_TRUE(good.open(QIODevice::ReadOnly));
    Write("cut.png", good.read(40));
    // Names that are no regular files: reading a pipe would wait for a writer for ever.
    EXPECT_EQ(::mkfifo(QFile::encodeName(Path("pipe.png")).constData(), 0600), 0);
    EXPECT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.png")));
  }

  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  void Write(const char* name, const QByteArray& bytes) const {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir dir_;
};

// Every glyph of the sample where the sample text puts it, taken from `strip`.
void ExpectSample(const QImage& shown, const QImage& strip) {
  const int top = (shown.height() - kDigitGlyphHeight) / 2;
  for (std::size_t i = 0; i < kDigitTestSample.size(); ++i) {
    const int offset = DigitGlyphOffset(kDigitTestSample[i]);
    const int left = 3 + kDigitGlyphWidth * static_cast<int>(i);
    for (int y = 0; y < kDigitGlyphHeight; ++y) {
      for (int x = 0; x < kDigitGlyphWidth; ++x) {
        ASSERT_EQ(shown.pixelColor(left + x, top + y), strip.pixelColor(offset + x, y))
            << "character " << i << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(TestBitmapTest, SaysWhatBecameOfTheFileAndDrawsTheSample) {
  struct Case {
    QString path;
    const char* text;
    bool usesFile;
  };
  const Case cases[] = {
      {Path("good.png"), "画像ファイルは正常です", true},       {Path("turned.png"), "サイズが違います", false},
      {Path("missing.png"), "ファイルが見つかりません", false}, {Path("text.png"), "ファイルが見つかりません", false},
      {Path("cut.png"), "ファイルが見つかりません", false},     {QString(), "ファイルが指定されていません", false},
      {Path("pipe.png"), "ファイルが見つかりません", false},    {Path("folder.png"), "ファイルが見つかりません", false},
  };
  const std::int32_t backColor = 0x336699;  // 0x00BBGGRR
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    CTestBitmap dialog(c.path, backColor);
    EXPECT_EQ(dialog.Result()->text(), QString::fromUtf8(c.text));
    const QImage shown = dialog.Sample()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(204, 28));
    ExpectSample(shown, c.usesFile ? QImage(c.path) : BuiltInDigitStrip());
    // Beyond the last glyph, inside the sunken edge: the background.
    EXPECT_EQ(shown.pixelColor(200, 14), c.usesFile ? QColor(0x99, 0x66, 0x33) : QColor(Qt::black));
  }
}

TEST_F(TestBitmapTest, PageMeasureTestsTheFileOfTheTabShown) {
  AppSettings settings;
  settings.lap.bitmapLap = 1;
  settings.lap.bitmapFileLap = Path("turned.png").toStdString();
  CZizOza page(settings);
  EXPECT_FALSE(page.DigitTestButton()->isEnabled()) << "経過時間 uses no image";
  page.DigitTabs()->setCurrentIndex(1);
  ASSERT_TRUE(page.DigitTestButton()->isEnabled());

  const auto resultOfTest = [&page] {
    QString shown;
    test_support::NextDialog next;
    next.Answer([&shown](QWidget* dialog) {
      auto* test = qobject_cast<CTestBitmap*>(dialog);
      ASSERT_NE(test, nullptr);
      shown = test->Result()->text();
      for (QPushButton* button : test->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("閉じる")) button->click();
      }
    });
    page.DigitTestButton()->click();
    EXPECT_TRUE(next.Opened());
    return shown;
  };
  EXPECT_EQ(resultOfTest(), QStringLiteral("サイズが違います"));
  // The path as typed, blanks around it aside.
  page.DigitFile()->setText(QStringLiteral("  ") + Path("good.png") + QStringLiteral(" "));
  EXPECT_EQ(resultOfTest(), QStringLiteral("画像ファイルは正常です"));
}

}  // namespace
}  // namespace kronlet
