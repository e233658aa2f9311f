#include "widgets/results/print_pages.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

#include "widgets/common/widget_fonts.h"

namespace kronlet {
namespace {

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QRect Box(const PrintRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

QFont PageFont(LayoutFont font) {
  QFont qfont = GothicFont(10);
  qfont.setPixelSize(PointsToTenthsOfMm(LayoutFontPoints(font)));
  // Unhinted outlines measure the same at every device resolution, so the layout's widths hold
  // on paper and in a PDF alike.
  qfont.setHintingPreference(QFont::PreferNoHinting);
  return qfont;
}

// The glyphs of one page, gathered by font, so that a PDF page holds one text object per font
// instead of one per cell: a cell's own text object costs more than its glyphs.
class PageGlyphs {
 public:
  void Add(const QGlyphRun& run, QPointF offset) {
    Batch& batch = BatchFor(run.rawFont());
    batch.glyphs.append(run.glyphIndexes());
    for (const QPointF& position : run.positions()) batch.positions.append(position + offset);
  }

  void Draw(QPainter& painter) {
    for (const Batch& batch : batches_) {
      QGlyphRun run;
      run.setRawFont(batch.font);
      run.setGlyphIndexes(batch.glyphs);
      run.setPositions(batch.positions);
      painter.drawGlyphRun(QPointF(0, 0), run);
    }
    batches_.clear();
  }

 private:
  struct Batch {
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPointF> positions;
  };

  Batch& BatchFor(const QRawFont& font) {
    for (Batch& batch : batches_) {
      if (batch.font == font) return batch;
    }
    batches_.push_back({font, {}, {}});
    return batches_.back();
  }

  std::vector<Batch> batches_;
};

// A cell's text on one line from the origin: its glyph runs, advance width and line height.
struct LaidOutText {
  QList<QGlyphRun> runs;
  qreal width = 0;
  qreal height = 0;
};

LaidOutText ShapeText(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  // Keeps the shaped glyphs after the layout: without, handing them out shapes the text again.
  layout.setCacheEnabled(true);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid()) return {};
  return {layout.glyphRuns(), line.naturalTextWidth(), line.height()};
}

// Time texts are made of digits, colons, points and spaces, which need no shaping: their glyphs and
// advances are read from the font once. The table is used only if it places a sample exactly as
// shaping does (a font that kerns digits or lacks one of them takes the shaping path).
class PlainGlyphs {
 public:
  explicit PlainGlyphs(const QFont& font) {
    const LaidOutText sample = ShapeText(kSample.toString(), font);
    if (sample.runs.size() != 1) return;
    font_ = sample.runs.front().rawFont();
    const QList<quint32> glyphs = font_.glyphIndexesForString(kPlain.toString());
    const QList<QPointF> advances = font_.advancesForGlyphIndexes(glyphs);
    if (glyphs.size() != kPlain.size() || advances.size() != kPlain.size()) return;
    for (qsizetype i = 0; i < kPlain.size(); ++i) {
      const auto c = static_cast<std::size_t>(kPlain[i].unicode());
      glyphs_[c] = glyphs[i];
      advances_[c] = advances[i].x();
      known_[c] = glyphs[i] != 0;
    }
    ascent_ = sample.runs.front().positions().value(0).y();
    height_ = sample.height;
    LaidOutText plain;
    const bool same = LayOut(kSample, plain) && plain.width == sample.width &&
                      plain.runs.front().glyphIndexes() == sample.runs.front().glyphIndexes() &&
                      plain.runs.front().positions() == sample.runs.front().positions();
    if (!same) known_.fill(false);
  }

  // Lays the text out without shaping when every character is in the table.
  bool LayOut(QStringView text, LaidOutText& out) const {
    QList<quint32> glyphs(text.size());
    QList<QPointF> positions(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const auto c = static_cast<std::size_t>(text[i].unicode());
      if (c >= known_.size() || !known_[c]) return false;
      glyphs[i] = glyphs_[c];
      positions[i] = QPointF(x, ascent_);
      x += advances_[c];
    }
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    out = {{run}, x, height_};
    return true;
  }

 private:
  static constexpr QStringView kPlain = u"0123456789:. ";
  static constexpr QStringView kSample = u"12:00:00.00 0:01:05.123 9876543210";

  QRawFont font_;
  qreal ascent_ = 0;
  qreal height_ = 0;
  std::array<quint32, 128> glyphs_{};
  std::array<qreal, 128> advances_{};
  std::array<bool, 128> known_{};
};

// Hands a cell's glyphs, placed in the cell's box, to the page. A text wider or taller than its box
// is drawn at once, clipped to the box, so that a name cut at a page's end stays inside its column.
void PlaceText(QPainter& painter, const PrintTextItem& item, const QFont& font, const PlainGlyphs& plain,
               PageGlyphs& page) {
  QString text = Text(item.text);
  text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  LaidOutText laid;
  if (!plain.LayOut(text, laid)) laid = ShapeText(text, font);
  const QRect box = Box(item.box);
  qreal x = box.left();
  if (item.align == PrintAlign::Center) x += (box.width() - laid.width) / 2;
  if (item.align == PrintAlign::Right) x += box.width() - laid.width;
  const qreal y = item.bottom ? box.top() + box.height() - laid.height : box.top();
  const QPointF offset(x, y);
  if (laid.width <= box.width() && laid.height <= box.height()) {
    for (const QGlyphRun& run : laid.runs) page.Add(run, offset);
    return;
  }
  painter.save();
  painter.setClipRect(box);
  for (const QGlyphRun& run : laid.runs) painter.drawGlyphRun(offset, run);
  painter.restore();
}

}  // namespace

PageTextMeasurer::PageTextMeasurer()
    : fonts_{PageFont(LayoutFont::PrintBody), PageFont(LayoutFont::PrintTitle), PageFont(LayoutFont::GraphLabel),
             PageFont(LayoutFont::GraphName)},
      metrics_{QFontMetricsF(fonts_[0]), QFontMetricsF(fonts_[1]), QFontMetricsF(fonts_[2]),
               QFontMetricsF(fonts_[3])} {}

int PageTextMeasurer::Width(LayoutFont font, std::string_view utf8) const {
  return static_cast<int>(std::ceil(Metrics(font).horizontalAdvance(Text(utf8))));
}

int PageTextMeasurer::LineHeight(LayoutFont font) const {
  return static_cast<int>(std::ceil(Metrics(font).height()));
}

void SetPaperOf(const QPagedPaintDevice& device, PrintSetup& setup) {
  const QRectF paper = device.pageLayout().fullRect(QPageLayout::Millimeter);
  setup.paperWidth = static_cast<std::int32_t>(std::lround(paper.width() * 10));
  setup.paperHeight = static_cast<std::int32_t>(std::lround(paper.height() * 10));
}

void PreparePrinter(QPrinter& printer) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageOrientation(QPageLayout::Portrait);
  // The layout measures from the paper's corner, not from the printable area.
  printer.setFullPage(true);
  printer.setDocName(QStringLiteral("Kronlet"));
}

QString PaintPrintLayout(QPagedPaintDevice& device, const PrintLayout& layout, const PageTextMeasurer& measurer) {
  if (layout.PageCount() == 0) return QStringLiteral("nothing to print");
  QPainter painter;
  if (!painter.begin(&device)) return QStringLiteral("the printer could not be started");
  const QRectF paper = device.pageLayout().fullRect(QPageLayout::Millimeter);
  // One logical unit is 0.1 mm, the origin the paper's corner, the same scale both ways.
  painter.setWindow(0, 0, static_cast<int>(std::lround(paper.width() * 10)),
                    static_cast<int>(std::lround(paper.height() * 10)));
  painter.setViewport(0, 0, device.width(), device.height());
  painter.setPen(Qt::black);
  const std::array<PlainGlyphs, 4> plain{PlainGlyphs(measurer.Font(LayoutFont::PrintBody)),
                                        PlainGlyphs(measurer.Font(LayoutFont::PrintTitle)),
                                        PlainGlyphs(measurer.Font(LayoutFont::GraphLabel)),
                                        PlainGlyphs(measurer.Font(LayoutFont::GraphName))};
  PageGlyphs glyphs;
  for (int index = 0; index < layout.PageCount(); ++index) {
    if (index > 0 && !device.newPage()) {
      painter.end();
      return QStringLiteral("page %1 could not be added").arg(index + 1);
    }
    for (const PrintTextItem& item : layout.Page(index).items) {
      PlaceText(painter, item, measurer.Font(item.font), plain[static_cast<std::size_t>(item.font)], glyphs);
    }
    glyphs.Draw(painter);
  }
  if (!painter.end()) return QStringLiteral("the output could not be finished");
  return {};
}

PrintOutcome PrintRuns(QPagedPaintDevice& device, PrintSetup setup, std::vector<PrintRun> runs) {
  SetPaperOf(device, setup);
  const PageTextMeasurer measurer;
  const PrintLayout layout(std::move(setup), std::move(runs), measurer);
  PrintOutcome outcome;
  if (layout.status() == PrintLayout::Status::NoRoom) {
    outcome.status = PrintOutcome::Status::NoRoom;
    outcome.reason = QStringLiteral(
        "the page leaves no room for a single row: the margins and gaps, the title or the time columns' "
        "texts take it all");
    return outcome;
  }
  outcome.reason = PaintPrintLayout(device, layout, measurer);
  if (!outcome.reason.isEmpty()) outcome.status = PrintOutcome::Status::Failed;
  outcome.pages = layout.PageCount();
  return outcome;
}

}  // namespace kronlet
