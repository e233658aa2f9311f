#include "widgets/app/clock_static.h"

#include <QPainter>

#include "core/app/clock_display.h"
#include "core/app/commands.h"
#include "core/app/texts.h"
#include "core/app/toolbar_buttons.h"
#include "widgets/common/qt_text.h"
#include "widgets/common/widget_fonts.h"

namespace kronlet {
namespace {

QColor ToQColor(RgbColor rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

}  // namespace

CStaticEx::CStaticEx(QWidget* parent) : QWidget(parent), text_(ToQString(kClockPlaceholderText)) {
  setObjectName(QStringLiteral("clock"));
  setFont(GothicFont(12));
  setFixedWidth(kToolbarClockWidth);
  setToolTip(ToQString(SplitCommandEntry(LoadText(kIdClock)).toolTip));
  // Drawn whole on every repaint: nothing behind it needs painting.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CStaticEx::SetText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

QSize CStaticEx::sizeHint() const { return {kToolbarClockWidth, fontMetrics().height() + 6}; }

void CStaticEx::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const ClockColors colors = ClockColorsOfText(text_.toStdString());
  painter.fillRect(rect(), palette().color(QPalette::Window));
  // The box leaves two pixels free at the bottom; the text is centred in it, two pixels right.
  const QRect box = rect().adjusted(0, 0, 0, -2);
  painter.fillRect(box, ToQColor(colors.box));
  painter.setPen(ToQColor(colors.text));
  painter.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

}  // namespace kronlet
