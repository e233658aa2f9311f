/*
 * Toolbar indicators: fixed-width widgets that paint two centred lines, in colour when on and
 * engraved when off, and emit their id when a left click is released inside. The three factory
 * functions create the indicators in the off state, each with a tool tip taken from a command text
 * entry.
 */
#include "widgets/measure/indicator.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/app/commands.h"
#include "core/app/texts.h"
#include "widgets/common/qt_text.h"
#include "widgets/common/widget_fonts.h"

namespace kronlet {

namespace {
// With the width fixed, longer texts wrap by word inside 70 pixels.
constexpr int kIndicatorWidth = 70;

// The tip of a toolbar control that carries a number: the second line of that number's text.
QString ToolTipOfText(std::string_view entry) { return ToQString(SplitCommandEntry(entry).toolTip); }

// Returning the indicator lets each factory build and fit it in one expression.
CStaticIndicator* WithTip(CStaticIndicator* indicator, std::string_view entry) {
  indicator->setToolTip(ToolTipOfText(entry));
  return indicator;
}
}  // namespace

CStaticIndicator::CStaticIndicator(int id, QString text, QColor onColor, QWidget* parent)
    : QWidget(parent), id_(id), text_(std::move(text)), onColor_(onColor) {
  setFixedWidth(kIndicatorWidth);
  // The minimum height is two line spacings plus 4 pixels; a line spacing of 15 gives 34.
  setFont(GothicFont(11));
  // Two lines of text make the toolbar as tall as they need.
  setMinimumHeight(2 * fontMetrics().lineSpacing() + 4);
}

void CStaticIndicator::SetState(bool on, const QString& text) {
  // The state and text are stored and repainted without comparing them to the old ones.
  on_ = on;
  text_ = text;
  update();
}

void CStaticIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  const int flags = Qt::AlignCenter | Qt::TextWordWrap;
  if (on_) {
    painter.setPen(onColor_);
    painter.drawText(rect(), flags, text_);
    return;
  }
  // When off, the text is drawn twice: a light copy one pixel down and to the right, then the
  // disabled text colour on top, which gives the engraved look.
  painter.setPen(palette().color(QPalette::Light));
  painter.drawText(rect().translated(1, 1), flags, text_);
  painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
  painter.drawText(rect(), flags, text_);
}

void CStaticIndicator::mouseReleaseEvent(QMouseEvent* event) {
  // The click counts only if the release happens inside, so dragging out of the widget cancels it.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    Q_EMIT Clicked(id_);
  }
}

CStaticIndicator* CreateEventIndicator(QWidget* parent) {
  return WithTip(new CStaticIndicator(kIdEventIndicator, QStringLiteral("ｲﾍﾞﾝﾄ計測\nOFF"), QColor(255, 0, 0), parent),
                 LoadText(kIdEventIndicator));
}

CStaticIndicator* CreateAutoStartIndicator(QWidget* parent) {
  return WithTip(
      new CStaticIndicator(kIdAutoStartIndicator, QStringLiteral("自動ｽﾀｰﾄ\n未設定"), QColor(0, 0, 255), parent),
      LoadText(kIdAutoStartIndicator));
}

CStaticIndicator* CreateCountdownIndicator(QWidget* parent) {
  // The countdown's id is the command's number. If the command is not found, the tip text is
  // empty.
  const CommandInfo* info = FindCommand(CommandId::CountdownStart);
  return WithTip(new CStaticIndicator(CommandNumber(CommandId::CountdownStart), QStringLiteral("ｶｳﾝﾄﾀﾞｳﾝ\n未設定"),
                                      QColor(0, 200, 0), parent),
                 info != nullptr ? info->entry : std::string_view());
}

}  // namespace kronlet
