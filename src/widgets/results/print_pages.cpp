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

// Lays a cell's text out on one line and hands its glyphs, placed in the cell's box, to the page.
// A text wider or taller than its box is drawn at once, clipped to the box, so that a name cut at a
// page's end stays inside its column.
void PlaceText(QPainter& painter, const PrintTextItem& item, const QFont& font, PageGlyphs& page) {
  QString text = Text(item.text);
  text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  QTextLayout layout(text, font);
  // Keeps the shaped glyphs after the layout: without, handing them out shapes the text again.
  layout.setCacheEnabled(true);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  if (!line.isValid()) return;
  const QRect box = Box(item.box);
  const qreal width = line.naturalTextWidth();
  qreal x = box.left();
  if (item.align == PrintAlign::Center) x += (box.width() - width) / 2;
  if (item.align == PrintAlign::Right) x += box.width() - width;
  const qreal y = item.bottom ? box.top() + box.height() - line.height() : box.top();
  const QPointF offset(x, y);
  if (width <= box.width() && line.height() <= box.height()) {
    for (const QGlyphRun& run : layout.glyphRuns()) page.Add(run, offset);
    return;
  }
  painter.save();
  painter.setClipRect(box);
  for (const QGlyphRun& run : layout.glyphRuns()) painter.drawGlyphRun(offset, run);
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
  PageGlyphs glyphs;
  for (int index = 0; index < layout.PageCount(); ++index) {
    if (index > 0 && !device.newPage()) {
      painter.end();
      return QStringLiteral("page %1 could not be added").arg(index + 1);
    }
    for (const PrintTextItem& item : layout.Page(index).items) {
      PlaceText(painter, item, measurer.Font(item.font), glyphs);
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
