#pragma once
// Printed results on a Qt paint device: the fonts and text measures of the page layout, and the
// painter pass that draws its pages on a printer or a PDF writer. The print dialog's commands and
// `kronlet --export pdf` both go through here, so paper and file look the same.

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <array>
#include <vector>

#include "core/results/print_layout.h"
#include "core/results/text_measurer.h"

class QPagedPaintDevice;
class QPrinter;

namespace kronlet {

// The page fonts, sized in units of 0.1 mm (a painter scaled to those units would scale a size in
// points a second time), measured with Qt's font metrics.
class PageTextMeasurer : public TextMeasurer {
 public:
  PageTextMeasurer();
  int Width(LayoutFont font, std::string_view utf8) const override;
  int LineHeight(LayoutFont font) const override;
  const QFont& Font(LayoutFont font) const { return fonts_[static_cast<std::size_t>(font)]; }

 private:
  // Kept with the fonts: metrics made anew for every text would look the font up again each time.
  const QFontMetricsF& Metrics(LayoutFont font) const { return metrics_[static_cast<std::size_t>(font)]; }

  std::array<QFont, 4> fonts_;  // in the order of LayoutFont
  std::array<QFontMetricsF, 4> metrics_;
};

// What the layout needs to know of the paper of a device: its size in 0.1 mm.
void SetPaperOf(const QPagedPaintDevice& device, PrintSetup& setup);

// Prepares a printer for the layout: A4 portrait, coordinates from the paper's corner.
void PreparePrinter(QPrinter& printer);

// Draws every page of the layout, one device page each. Returns an empty text, or why printing
// failed (the painter could not start, a page could not be added, the output could not be finished).
QString PaintPrintLayout(QPagedPaintDevice& device, const PrintLayout& layout, const PageTextMeasurer& measurer);

struct PrintOutcome {
  enum class Status {
    Printed,
    NoRoom,  // margins, gaps, title or time columns leave no room for a single row: nothing was printed
    Failed,  // see reason
  };
  Status status = Status::Printed;
  QString reason;  // in English, for the command line and beneath a message
  int pages = 0;
};

// Lays the runs out for the device's paper and draws them.
PrintOutcome PrintRuns(QPagedPaintDevice& device, PrintSetup setup, std::vector<PrintRun> runs);

}  // namespace kronlet
