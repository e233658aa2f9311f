/*
 * Reads a digit image and draws a fixed sample time with it in a small dialog without a caption.
 * TestDigitImage decides what is drawn: the file's strip and background when its status is
 * Correct, otherwise the built-in strip on black. CTestButton paints from that result, and
 * CTestBitmap shows the status text above the sample with a question below it.
 */
#include "widgets/app/test_bitmap_dlg.h"

#include <qdrawutil.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/measure/digit_layout.h"
#include "widgets/common/qt_color.h"
#include "widgets/common/qt_text.h"
#include "widgets/measure/digit_strip.h"
#include "widgets/measure/digital_display.h"

namespace kronlet {

DigitImageTest TestDigitImage(const QString& path, std::int32_t backColor) {
  DigitStripFile file = ReadDigitStripFile(path);
  DigitImageTest test;
  test.status = file.status;
  test.strip = std::move(file.image);
  test.background = ColorFromColorRef(backColor);
  // For any other status the file's image is replaced, so a bad file still yields a readable
  // sample.
  if (test.status != DigitImageStatus::Correct) {
    test.strip = BuiltInDigitStrip();
    test.background = Qt::black;
  }
  return test;
}

CTestButton::CTestButton(const QString& path, std::int32_t backColor, QWidget* parent)
    : QWidget(parent), test_(TestDigitImage(path, backColor)) {
  setFixedSize(kDigitalDisplayWidth, kDigitalDisplayHeight);
  // paintEvent fills the whole rectangle first, so Qt need not clear the background beforehand.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A picture, not a control: it takes no input.
  setEnabled(false);
}

void CTestButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), test_.background);
  qDrawWinPanel(&p, rect(), palette(), true);
  const int y = DigitGlyphTop(height());
  for (std::size_t i = 0; i < kDigitTestSample.size(); ++i) {
    // Each character of the sample picks its glyph's x offset in the strip; one glyph-wide slice
    // starting there is copied.
    const int offset = DigitGlyphOffset(kDigitTestSample[i]);
    p.drawImage(DigitGlyphX(3, static_cast<int>(i)), y, test_.strip, offset, 0, kDigitGlyphWidth, kDigitGlyphHeight);
  }
}

CTestBitmap::CTestBitmap(const QString& path, std::int32_t backColor, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("digitImageTest"));
  // A frame without a title bar: the dialog has no caption, and a window manager would put the
  // program's name there.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
  sample_ = new CTestButton(path, backColor);
  result_ = new QLabel(ToQString(DigitImageStatusText(sample_->Status())));
  result_->setAlignment(Qt::AlignCenter);
  auto* question = new QLabel(ToQString(kDigitTestQuestion));
  question->setAlignment(Qt::AlignCenter);
  auto* buttons = new QDialogButtonBox;
  QPushButton* close = buttons->addButton(QStringLiteral("閉じる"), QDialogButtonBox::AcceptRole);
  close->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(result_);
  layout->addWidget(sample_, 0, Qt::AlignHCenter);
  layout->addWidget(question);
  layout->addWidget(buttons);
  // The dialog takes its layout's size; the sample's sizeHint returns its fixed size.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace kronlet
