#include "widgets/results/print_pages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "widgets/common/widget_fonts.h"

namespace kronlet {
namespace {

QString Text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

QRect Box(const PrintRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

Qt::Alignment AlignmentOf(const PrintTextItem& item) {
  Qt::Alignment align = item.bottom ? Qt::AlignBottom : Qt::AlignTop;
  switch (item.align) {
    case PrintAlign::Left: return align | Qt::AlignLeft;
    case PrintAlign::Center: return align | Qt::AlignHCenter;
    case PrintAlign::Right: return align | Qt::AlignRight;
  }
  return align;
}

}  // namespace

PageTextMeasurer::PageTextMeasurer() {
  for (LayoutFont font :
       {LayoutFont::PrintBody, LayoutFont::PrintTitle, LayoutFont::GraphLabel, LayoutFont::GraphName}) {
    QFont qfont = GothicFont(10);
    qfont.setPixelSize(PointsToTenthsOfMm(LayoutFontPoints(font)));
    // Unhinted outlines measure the same at every device resolution, so the layout's widths hold
    // on paper and in a PDF alike.
    qfont.setHintingPreference(QFont::PreferNoHinting);
    fonts_[static_cast<std::size_t>(font)] = qfont;
  }
}

int PageTextMeasurer::Width(LayoutFont font, std::string_view utf8) const {
  return static_cast<int>(std::ceil(QFontMetricsF(Font(font)).horizontalAdvance(Text(utf8))));
}

int PageTextMeasurer::LineHeight(LayoutFont font) const {
  return static_cast<int>(std::ceil(QFontMetricsF(Font(font)).height()));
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
  for (int index = 0; index < layout.PageCount(); ++index) {
    if (index > 0 && !device.newPage()) {
      painter.end();
      return QStringLiteral("page %1 could not be added").arg(index + 1);
    }
    for (const PrintTextItem& item : layout.Page(index).items) {
      painter.setFont(measurer.Font(item.font));
      // drawText clips to the box: a name cut at a page's end stays inside its column.
      painter.drawText(Box(item.box), static_cast<int>(AlignmentOf(item) | Qt::TextSingleLine), Text(item.text));
    }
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
