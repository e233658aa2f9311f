#pragma once
// The digital time displays of a measurement window: a time text drawn glyph by glyph from a
// digit strip. A display has a fixed size, so a new text costs one repaint of the display only.

#include <QColor>
#include <QEvent>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "core/measure/time_values.h"
#include "widgets/measure/digit_strip.h"

namespace kronlet {

// Which strip a display draws with.
inline constexpr int kDigitalElapsed = 0;
inline constexpr int kDigitalLap = 1;

// Room for the longest text of every precision (it ends at x = 199) inside a sunken edge.
inline constexpr int kDigitalDisplayWidth = 204;
inline constexpr int kDigitalDisplayHeight = 28;

class CDigitalBaseBtn : public QWidget {
  Q_OBJECT

 public:
  // The kind picks the lap strip (kDigitalLap) or the elapsed strip (any other value).
  CDigitalBaseBtn(const DigitStrips& strips, int kind, QWidget* parent = nullptr);

  int Kind() const { return kind_; }
  const QString& Text() const { return text_; }
  // Stores the text and schedules a repaint; an unchanged text, or a display nobody can see,
  // draws nothing.
  void SetText(const QString& text);

  QSize sizeHint() const override { return size(); }

 protected:
  const QPixmap& Strip() const { return strip_; }
  const QColor& Background() const { return background_; }

 private:
  int kind_;
  QPixmap strip_;
  QColor background_;
  QString text_;
};

class CDigitalBtn2 : public CDigitalBaseBtn {
  Q_OBJECT

 public:
  CDigitalBtn2(const DigitStrips& strips, int kind, LapPrecision precision,
               QWidget* parent = nullptr);

  LapPrecision Precision() const { return precision_; }

 protected:
  // The prepared background with its sunken edge, then each character's glyph copied from the
  // strip: a few blits and nothing allocated once the background exists.
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  LapPrecision precision_;
  QPixmap frame_;  // background and edge, made on the first drawing and on palette changes
};

}  // namespace kronlet
