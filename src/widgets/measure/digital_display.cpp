/*
 * Defines fixed-size displays that keep a time text and repaint it from a pixmap of the chosen
 * strip. The base class picks the strip and background by kind and holds the text. CDigitalBtn2
 * draws a cached frame, then copies each character's glyph to an x position fixed by the precision
 * and the character's index.
 */
#include "widgets/measure/digital_display.h"

#include <qdrawutil.h>

#include <QPainter>

#include "core/measure/digit_layout.h"

namespace kronlet {

CDigitalBaseBtn::CDigitalBaseBtn(const DigitStrips& strips, int kind, QWidget* parent)
    : QWidget(parent),
      kind_(kind),
      strip_(QPixmap::fromImage(kind == kDigitalLap ? strips.lap : strips.elapsed)),
      background_(kind == kDigitalLap ? strips.lapBackground : strips.elapsedBackground) {
  // A fixed size means a new text never changes the layout, only this widget's own pixels.
  setFixedSize(kDigitalDisplayWidth, kDigitalDisplayHeight);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Every pixel is painted: nothing underneath needs drawing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CDigitalBaseBtn::SetText(const QString& text) {
  // An equal text returns before update(), so an unchanged time causes no repaint.
  if (text == text_) return;
  text_ = text;
  update();
}

CDigitalBtn2::CDigitalBtn2(const DigitStrips& strips, int kind, LapPrecision precision,
                           QWidget* parent)
    : CDigitalBaseBtn(strips, kind, parent), precision_(precision) {}

void CDigitalBtn2::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  // The frame is rebuilt when it is missing, when the device pixel ratio changes or when the size
  // differs. For example, at ratio 2 the 204 x 28 display gets a 408 x 56 pixel frame.
  if (frame_.isNull() || frame_.devicePixelRatio() != ratio ||
      frame_.deviceIndependentSize() != QSizeF(size())) {
    frame_ = QPixmap(size() * ratio);
    frame_.setDevicePixelRatio(ratio);
    QPainter framePainter(&frame_);
    framePainter.fillRect(rect(), Background());
    qDrawWinPanel(&framePainter, rect(), palette(), true);
  }
  QPainter p(this);
  p.drawPixmap(0, 0, frame_);
  const int x0 = DigitTextStartX(precision_);
  const int y = DigitGlyphTop(height());
  const QString& text = Text();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    // Non-ASCII characters and characters with no glyph (offset -1) are skipped and leave the
    // background showing. Their index still counts, so later glyphs keep their places.
    const int offset = c < 0x80 ? DigitGlyphOffset(static_cast<char>(c)) : -1;
    if (offset < 0) continue;
    p.drawPixmap(DigitGlyphX(x0, static_cast<int>(i)), y, Strip(), offset, 0, kDigitGlyphWidth,
                 kDigitGlyphHeight);
  }
}

void CDigitalBtn2::changeEvent(QEvent* event) {
  CDigitalBaseBtn::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    // Dropping the frame makes the next paint rebuild it with the new palette's edge.
    frame_ = QPixmap();
  }
}

}  // namespace kronlet
