/*
 * Draws the mouse-measurement panel and the full-screen lap display. CRaceDlg is a frameless tool
 * window that stays on top and is shown without taking focus. It sits at the primary screen's
 * top-right, lists titles with their key numbers, and a one-second timer flips its CRaceStatic
 * between two drawn stopwatches. CRaceLapWnd keeps the four texts given to SetLaps and repaints.
 * On the first paint after a size change it splits the area left of the panel into four equal
 * bands, and fits one font size for the name bands and one for the time bands.
 */
#include "widgets/extras/race_dlg.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/extras/mouse_measure.h"

namespace kronlet {

namespace {

constexpr int kKeyColumnWidth = 40;

// The two pictures the panel alternates: a stopwatch with its hand up, then turned a quarter.
QPixmap StopwatchPicture(bool handUp) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(handUp ? QColor(255, 255, 175) : Qt::white);
  p.drawEllipse(QRectF(4, 6, 24, 24));
  p.fillRect(QRectF(13, 1, 6, 4), Qt::black);
  p.setPen(QPen(Qt::red, 2));
  p.drawLine(QPointF(16, 18), handUp ? QPointF(16, 9) : QPointF(25, 18));
  return pixmap;
}

}  // namespace

CRaceStatic::CRaceStatic(QWidget* parent) : QWidget(parent) {
  pictures_[0] = StopwatchPicture(true);
  pictures_[1] = StopwatchPicture(false);
  // Fixed to the pixmap's 32×32 so the layout never stretches the picture.
  setFixedSize(pictures_[0].size());
}

void CRaceStatic::Toggle() {
  first_ = !first_;
  update();
}

void CRaceStatic::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, pictures_[first_ ? 0 : 1]);
}

CRaceDlg::CRaceDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
  // Together with the window flags, keeps the measurement window active when the panel appears.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowTitle(QStringLiteral("マウス計測"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  picture_ = new CRaceStatic(this);
  top->addWidget(picture_);
  auto* hint = new QLabel(QStringLiteral("終了するには、「ESC」キーを押してください。"), this);
  hint->setAlignment(Qt::AlignCenter);
  top->addWidget(hint, 1);
  layout->addLayout(top);

  list_ = new QTableWidget(0, 2, this);
  list_->setHorizontalHeaderLabels({QStringLiteral("計測ウィンドウ"), QStringLiteral("キー")});
  list_->verticalHeader()->hide();
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The table never takes the keyboard, so the panel has nothing to focus.
  list_->setFocusPolicy(Qt::NoFocus);
  list_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
  list_->setColumnWidth(1, kKeyColumnWidth);
  layout->addWidget(list_);
  resize(320, 260);

  connect(&blink_, &QTimer::timeout, picture_, &CRaceStatic::Toggle);
  blink_.start(1000);

  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // QRect::right() is left + width − 1, hence the +1. On a screen spanning x 0–1919 a 320-wide
    // panel lands at x = 1600, flush with the right edge. Full geometry is used, not the available
    // area.
    move(area.right() + 1 - width(), area.top());
  }
}

void CRaceDlg::Fill(const std::vector<QString>& titles) {
  // setRowCount drops surplus rows, and setItem replaces the old items; the table owns the new
  // ones. Three titles get keys 1, 2 and 3.
  list_->setRowCount(static_cast<int>(titles.size()));
  for (int j = 0; j < static_cast<int>(titles.size()); ++j) {
    list_->setItem(j, 0, new QTableWidgetItem(titles[static_cast<std::size_t>(j)]));
    auto* key = new QTableWidgetItem(QString::number(j + 1));
    key->setTextAlignment(Qt::AlignCenter);
    list_->setItem(j, 1, key);
  }
}

// Out of range covers the -1 that callers pass when no row is chosen.
void CRaceDlg::Select(int row) {
  if (row < 0 || row >= list_->rowCount()) {
    list_->clearSelection();
    return;
  }
  list_->selectRow(row);
  list_->scrollToItem(list_->item(row, 0));
}

namespace {

// Families are tried in the listed order, ending in the generic monospace.
QFont DisplayFont(int pointSize) {
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
  font.setPointSize(pointSize);
  return font;
}

// Asks FitFontSize for a size at which the sample's single-line box fits the band; nullopt when
// none does. The samples set the allowance: twenty characters for a name, and a time with four
// hour digits.
std::optional<int> FitTo(const QRect& band, const QString& sample) {
  return FitFontSize(band.width(), band.height(), [&sample](int size) {
    const QSize box = QFontMetrics(DisplayFont(size)).size(Qt::TextSingleLine, sample);
    return std::pair(box.width(), box.height());
  });
}

}  // namespace

// A top-level window owned by `owner`. The paint fills every pixel, hence the opaque-paint
// attribute.
CRaceLapWnd::CRaceLapWnd(const QRect& panel, QWidget* owner) : QWidget(owner, Qt::Window), panel_(panel) {
  setWindowTitle(QStringLiteral(" "));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
}

void CRaceLapWnd::SetLaps(bool running, const QString& label1, const QString& time1, const QString& label2,
                          const QString& time2) {
  running_ = running;
  texts_[0] = label1;
  texts_[1] = time1;
  texts_[2] = label2;
  texts_[3] = time2;
  update();
}

// panel_ is in screen coordinates, so it is mapped into the window first. The area is trimmed only
// when the panel's left edge lies strictly inside it; a window spanning 0–1919 with the panel at x
// 1600 keeps x 0–1599. Integer division leaves up to three bottom rows unused: a height of 1030
// gives bands of 257 with 2 rows spare.
void CRaceLapWnd::Layout() {
  laidOutFor_ = size();
  QRect area = rect();
  // Keep clear of the panel at the top right.
  const QRect panel(mapFromGlobal(panel_.topLeft()), panel_.size());
  if (panel.left() < area.right() && panel.left() > area.left()) area.setRight(panel.left() - 1);
  const int h = area.height() / 4;
  for (int i = 0; i < 4; ++i) bands_[i] = QRect(area.left(), area.top() + i * h, area.width(), h);
  labelSize_ = FitTo(bands_[0], QStringLiteral("12345678901234567890"));
  timeSize_ = FitTo(bands_[1], QStringLiteral("0000:00:00.000"));
}

void CRaceLapWnd::paintEvent(QPaintEvent*) {
  // laidOutFor_ starts as an invalid size, so the first paint always lays out.
  if (size() != laidOutFor_) Layout();
  QPainter p(this);
  p.fillRect(rect(), running_ ? QColor(255, 255, 175) : QColor(Qt::white));
  p.setPen(Qt::black);
  for (int i = 0; i < 4; ++i) {
    // Odd bands hold times, centred; even bands hold names, left-aligned.
    const bool time = i % 2 == 1;
    const std::optional<int> size = time ? timeSize_ : labelSize_;
    if (!size || texts_[i].isEmpty()) continue;  // a band too small for any type stays empty
    p.setFont(DisplayFont(*size));
    p.drawText(bands_[i], Qt::TextSingleLine | Qt::AlignVCenter | (time ? Qt::AlignHCenter : Qt::AlignLeft), texts_[i]);
  }
}

}  // namespace kronlet
