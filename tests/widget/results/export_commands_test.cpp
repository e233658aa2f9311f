// Workbooks and printed pages through the main window: the workbook saves with their dialogs and
// messages, and printing through the print dialog into a PDF file, whose texts are then found where
// the page layout puts them (pdftotext).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QXmlStreamReader>
#include <cmath>
#include <functional>

#include "core/app/commands.h"
#include "core/results/print_layout.h"
#include "support/main_frame_fixture.h"
#include "support/modal_answers.h"
#include "support/url_recorder.h"
#include "support/workbook_cells.h"
#include "widgets/app/main_frame.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/history_combo_box.h"
#include "widgets/measure/lap_dlg_bar.h"
#include "widgets/results/lap_list_view.h"
#include "widgets/results/print_pages.h"

namespace kronlet {
namespace {

using test_support::Answer;
using test_support::AnswerModals;
using test_support::Button;
using test_support::Cancel;
using test_support::HaveOpenpyxl;
using test_support::Press;
using test_support::TypeFile;
using test_support::WorkbookCells;
using Seen = test_support::SeenModal;

// One line of a PDF page as pdftotext finds it, in units of 0.1 mm from the paper's corner.
struct PdfLine {
  int page = 0;  // from 1
  QString text;  // its words joined by single spaces
  // The edges come from pdftotext's xMin, yMin, xMax and yMax, already converted to 0.1 mm.
  double left = 0, top = 0, right = 0, bottom = 0;
};

// The lines of every page of a PDF file (pdftotext -bbox-layout, coordinates in points).
std::vector<PdfLine> PdfLines(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), path, QStringLiteral("-")});
  // If pdftotext times out, fails or is missing, the result is an empty list, which callers treat
  // as nothing printed.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  // A point is 1/72 inch and an inch is 254 tenths of a millimetre, so one point is about 3.53
  // units.
  constexpr double kUnitsPerPoint = 254.0 / 72.0;
  std::vector<PdfLine> lines;
  QXmlStreamReader xml(process.readAllStandardOutput());
  // The counter rises at each page element, so the first page is 1.
  int page = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto at = [&](const char* name) {
      return xml.attributes().value(QLatin1String(name)).toDouble() * kUnitsPerPoint;
    };
    if (xml.name() == QLatin1String("page")) {
      ++page;
    } else if (xml.name() == QLatin1String("line")) {
      // A line element opens a new PdfLine with its box. Its text is filled in by the word
      // elements that follow.
      lines.push_back({page, {}, at("xMin"), at("yMin"), at("xMax"), at("yMax")});
    } else if (xml.name() == QLatin1String("word") && !lines.empty()) {
      PdfLine& line = lines.back();
      // readElementText reads the word's text and moves past its end element.
      line.text += (line.text.isEmpty() ? QString() : QStringLiteral(" ")) + xml.readElementText();
    }
  }
  return lines;
}

// This returns the first line on that page whose text matches exactly, or nullptr if there is
// none.
const PdfLine* FindLine(const std::vector<PdfLine>& lines, int page, const QString& text) {
  for (const PdfLine& line : lines) {
    if (line.page == page && line.text == text) return &line;
  }
  return nullptr;
}

// The fixture records every file URL the program asks the desktop to open, instead of opening it.
class ExportCommandsTest : public test_support::MainFrameFixture {
 protected:
  ExportCommandsTest() : folder_(QDir(dir_.path()).canonicalPath()) {
    // QDesktopServices sends file URLs to opened_'s Open slot, which records them in opened_.urls.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened_, "Open");
  }
  // The handler is removed because opened_ is destroyed with the fixture.
  ~ExportCommandsTest() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

  QString Path(const QString& name) const { return folder_ + QLatin1Char('/') + name; }

  void WithModals(std::vector<Answer> answers, const std::function<void()>& act) {
    AnswerModals(std::move(answers), act, seen_);
  }
  // The print dialog answered with its "print to file (PDF)" choice and a file name.
  static Answer PrintToPdf(const QString& path) {
    // The dialog is found through the object names "printers" and "filename" of its widgets. Any
    // ASSERT failure only leaves this lambda.
    return [path](QWidget& w) {
      QComboBox* printers = w.findChild<QComboBox*>(QStringLiteral("printers"));
      ASSERT_NE(printers, nullptr);
      // The first printer entry whose text contains "PDF" is chosen.
      const int pdf = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
      ASSERT_GE(pdf, 0) << "printing to a PDF file is offered";
      printers->setCurrentIndex(pdf);
      QLineEdit* file = w.findChild<QLineEdit*>(QStringLiteral("filename"));
      ASSERT_NE(file, nullptr);
      file->setText(path);
      // The dialog is accepted directly once the PDF choice and the file name are set.
      static_cast<QDialog&>(w).accept();
    };
  }

  // A window with three finished rows; the second one's check box is off.
  CChildFrame2* WindowWithRows() {
    CChildFrame2* child = Frame().NewMeasurementWindow();
    CLapRecord& record = child->Record();
    // "0001" and "=1+1" test that names stay text, not numbers or formulas. The workbook expects
    // them as strings.
    const char* names[] = {"ラップ1", "0001", "=1+1"};
    for (int r = 0; r < 3; ++r) {
      // The row with index 1, "0001", is the only unchecked row.
      record.AddLapRow(names[r], CLapData(65123), r != 1);
      for (int c = kColumnStart; c < kLapColumnCount; ++c) {
        // The times carry hundredths, and every column other than start and end gets the split
        // "0:01:05.123".
        record.SetText(r, c, c == kColumnStart ? "12:00:00.00" : c == kColumnEnd ? "12:01:05.12" : "0:01:05.123");
      }
    }
    return child;
  }

  QString folder_;
  std::vector<Seen> seen_;
  UrlRecorder opened_;
};

TEST_F(ExportCommandsTest, ListWorkbookHoldsTheDisplayedListAndOpensOnRequest) {
  // The dialog should start in this folder, shown without the trailing '/'.
  settings_.path.saveExcel = folder_.toStdString() + "/";
  CChildFrame2* child = WindowWithRows();
  child->SetTitle(QStringLiteral("予選/1"));
  ASSERT_TRUE(Frame().IsCommandEnabled(CommandId::SaveExcel));

  // The file dialog gets the name, and Yes answers the question whether to open the saved file.
  WithModals({TypeFile(QStringLiteral("result")), Button(QMessageBox::Yes)},
             [&] { Frame().OnCommand(CommandId::SaveExcel); });
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[0].kind, QStringLiteral("file"));
  EXPECT_EQ(seen_[0].text, folder_) << "starts in PATH/SAVEEXCEL";
  EXPECT_EQ(seen_[0].file, QStringLiteral("予選_1"));
  EXPECT_EQ(seen_[1].text, QStringLiteral("保存したファイルを開きますか?"));
  EXPECT_EQ(seen_[1].title, QStringLiteral("Excel"));
  EXPECT_EQ(seen_[1].icon, QMessageBox::Question);
  const QString saved = Path(QStringLiteral("result.xlsx"));
  ASSERT_TRUE(QFile::exists(saved));
  // Yes hands exactly one URL, the saved workbook, to the recorded file handler.
  EXPECT_EQ(opened_.urls, QList<QUrl>{QUrl::fromLocalFile(saved)}) << "opened with the desktop's program";

  // The file checks above run even when openpyxl is missing. Only the cell checks are skipped.
  if (!HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  const QStringList cells = WorkbookCells(saved);
  // Each entry has the form "sheet!cell=kind:value", with s for strings. The title is in A1, the
  // heading in A2, and the rows start at A3, all three of them regardless of check marks.
  for (const char* cell : {"Sheet1!A1=s:予選/1", "Sheet1!A2=s:ﾗｯﾌﾟ名称", "Sheet1!F2=s:平均ﾗｯﾌﾟ", "Sheet1!A3=s:ラップ1",
                           "Sheet1!A4=s:0001", "Sheet1!A5=s:=1+1"}) {
    EXPECT_TRUE(cells.contains(QString::fromUtf8(cell))) << cell << "\n" << cells.join(QLatin1Char('\n')).toStdString();
  }
  // D3 must hold a time value. The check accepts either this exact number or a single entry of
  // kind n or d.
  EXPECT_TRUE(cells.contains(QStringLiteral("Sheet1!D3=n:0:01:05.123000")) ||
              cells.filter(QRegularExpression(QStringLiteral("^Sheet1!D3=[nd]:"))).size() == 1)
      << "a split is a time value";
}

TEST_F(ExportCommandsTest, HistoryWorkbookHasASheetPerEntry) {
  settings_.path.saveHistoryExcel = folder_.toStdString() + "/";
  CChildFrame2* child = WindowWithRows();
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::ExcelAllHistory)) << "no history";
  // The first entry holds all three rows and the second holds only the first row.
  child->Bar().HistoryBox()->AddEntry(HistoryEntry(child->Record().Rows(), "", ""));
  child->Bar().HistoryBox()->AddEntry(
      HistoryEntry(LapRows(child->Record().Rows().begin(), child->Record().Rows().begin() + 1), "", ""));
  ASSERT_TRUE(Frame().IsCommandEnabled(CommandId::ExcelAllHistory));

  // Answering No to the open question must leave opened_ empty.
  WithModals({TypeFile(QStringLiteral("all")), Button(QMessageBox::No)},
             [&] { child->OnCommand(CommandId::ExcelAllHistory); });
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].title, QStringLiteral("全履歴のエクセル保存"));
  EXPECT_TRUE(opened_.urls.isEmpty()) << "No leaves the file alone";
  if (!HaveOpenpyxl()) GTEST_SKIP() << "python3-openpyxl is not installed";
  const QStringList cells = WorkbookCells(Path(QStringLiteral("all.xlsx")));
  // Sheet 1 holds all three rows, with "=1+1" in A5. Sheet 2 holds just "ラップ1" in A3 and nothing
  // in A4.
  EXPECT_TRUE(cells.contains(QStringLiteral("履歴1!A5=s:=1+1")));
  EXPECT_TRUE(cells.contains(QStringLiteral("履歴2!A3=s:ラップ1")));
  EXPECT_TRUE(cells.filter(QStringLiteral("履歴2!A4=")).isEmpty()) << "the second entry has one row";
}

TEST_F(ExportCommandsTest, AFailedSaveSaysSoAndLeavesNoFile) {
  WindowWithRows();
  {
    // This creates an empty regular file named "plain" and closes it at the end of the scope.
    QFile plain(Path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  settings_.path.saveExcel = folder_.toStdString() + "/";
  // A name below a regular file fails for every user, root included.
  WithModals({TypeFile(QStringLiteral("plain/x.xlsx")), Button(QMessageBox::Ok)},
             [&] { Frame().OnCommand(CommandId::SaveExcel); });
  ASSERT_EQ(seen_.size(), 2u) << "no question to open what was not saved";
  EXPECT_EQ(seen_[1].text, QStringLiteral("Excelの保存に失敗しました"));
  EXPECT_EQ(seen_[1].title, QStringLiteral("Excel"));
  EXPECT_EQ(seen_[1].icon, QMessageBox::Critical);
  // The failed save leaves only "plain" in the folder, with no partial workbook.
  EXPECT_EQ(QDir(folder_).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("plain")});

  // Cancelled: nothing at all.
  seen_.clear();
  // Cancelling the file dialog shows no further modal.
  WithModals({Cancel()}, [&] { Frame().OnCommand(CommandId::SaveExcel); });
  EXPECT_EQ(seen_.size(), 1u);
}

TEST_F(ExportCommandsTest, PrintingNeedsACheckedRowAndNoRun) {
  CChildFrame2* child = Frame().NewMeasurementWindow();
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Print)) << "no rows";
  // An unchecked row alone is not enough to print.
  child->Record().AddLapRow("a", CLapData(), false);
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Print)) << "no checked row";
  child->Record().AddLapRow("b", CLapData(), true);
  EXPECT_TRUE(Frame().IsCommandEnabled(CommandId::Print));
  child->OnCommand(CommandId::Start);
  // Printing is disabled for as long as the run is producing rows.
  AwaitRunRows(child);
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::Print)) << "measuring";
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::PrintAllHistory));
  child->OnCommand(CommandId::Stop);
  // The test waits for the engine to return to Idle before the print dialog is tried.
  test_support::ProcessUntil([&] { return child->Engine().State() == RunStateKind::Idle; });

  // A cancelled print dialog prints nothing.
  WithModals({Cancel()}, [&] { Frame().OnCommand(CommandId::Print); });
  ASSERT_EQ(seen_.size(), 1u);
  // A cancelled print dialog is the only modal seen.
  EXPECT_EQ(seen_[0].kind, QStringLiteral("print"));
}

// The PDF tests skip when pdftotext is not on PATH.
bool HavePdftotext() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

TEST_F(ExportCommandsTest, CheckedRowsPrintWhereTheLayoutPutsThem) {
  if (!HavePdftotext()) GTEST_SKIP() << "poppler-utils is not installed";
  CChildFrame2* child = WindowWithRows();
  child->SetTitle(QStringLiteral("決勝"));
  const QString pdf = Path(QStringLiteral("checked.pdf"));
  // The print dialog is sent to a PDF file, whose lines are then read back with their positions.
  WithModals({PrintToPdf(pdf)}, [&] { Frame().OnCommand(CommandId::Print); });
  const std::vector<PdfLine> lines = PdfLines(pdf);
  ASSERT_FALSE(lines.empty()) << "nothing printed to " << pdf.toStdString();
  // Three rows fit on one page, so every line must be on page 1.
  for (const PdfLine& line : lines) EXPECT_EQ(line.page, 1) << line.text.toStdString();

  // Default distances on A4: page 200..1950 by 150..2820 (0.1 mm).
  const QString date = QString::fromStdString(PrintDateText(SystemTimeAsFileTime()));
  const PdfLine* dateLine = FindLine(lines, 1, date);
  ASSERT_NE(dateLine, nullptr) << date.toStdString();
  EXPECT_NEAR(dateLine->right, 1950, 1) << "right-aligned at the right margin";
  EXPECT_NEAR(dateLine->top, 150, 3) << "at the top margin";
  const PdfLine* title = FindLine(lines, 1, QStringLiteral("決勝"));
  ASSERT_NE(title, nullptr);
  // The centre between the margins 200 and 1950 is 1075. The tolerance is 1 unit, i.e. 0.1 mm.
  EXPECT_NEAR((title->left + title->right) / 2, (200 + 1950) / 2.0, 1) << "centred";
  // The title's top must be at least 50 units below the date's bottom, with 3 units of tolerance.
  EXPECT_GT(title->top, dateLine->bottom + 50 - 3) << "DATETITLE below the date";
  const PdfLine* page = FindLine(lines, 1, QStringLiteral("1 / 1"));
  ASSERT_NE(page, nullptr);
  EXPECT_NEAR((page->left + page->right) / 2, (200 + 1950) / 2.0, 1);
  EXPECT_NEAR(page->bottom, 2820, 3) << "on the bottom margin";

  QStringList names;
  for (const PdfLine& line : lines) {
    // The heading line starts with "ラップ" as well, so it is collected too and comes first.
    if (line.text.startsWith(QStringLiteral("ラップ")) || line.text.startsWith(QStringLiteral("0001")) ||
        line.text.startsWith(QStringLiteral("=1+1"))) {
      // Only each line's first word, the name, is kept.
      names << line.text.section(QLatin1Char(' '), 0, 0);
      EXPECT_NEAR(line.left, 200, 1) << "names start at the left margin";
    }
  }
  EXPECT_EQ(names, (QStringList{QStringLiteral("ラップ名称"), QStringLiteral("ラップ1"), QStringLiteral("=1+1")}))
      << "the heading, then only the checked rows";
}

// Rows that fill one page and one row more: the last row alone on page 2, "1 / 2" and "2 / 2".
TEST_F(ExportCommandsTest, APageAndOneRowMakeTwoNumberedPages) {
  if (!HavePdftotext()) GTEST_SKIP() << "poppler-utils is not installed";
  const PageTextMeasurer measurer;
  // runOf builds one run titled "t" with rows named n1 to nN and five empty fields each.
  const auto runOf = [](int rows) {
    PrintRun run{"t", {}};
    for (int r = 0; r < rows; ++r) run.rows.push_back({"n" + std::to_string(r + 1), "", "", "", "", ""});
    return std::vector<PrintRun>{run};
  };
  int rows = 1;
  while (PrintLayout(PrintSetup{}, runOf(rows + 1), measurer).PageCount() == 1) ++rows;
  const QString pdf = Path(QStringLiteral("two.pdf"));
  {
    // An A4 writer with zero margins is paged by the same layout the loop above measured.
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    PrintSetup setup;
    // A fixed date keeps the header text independent of the clock.
    setup.date = "2026/01/02";
    const PrintOutcome outcome = PrintRuns(writer, setup, runOf(rows + 1));
    ASSERT_EQ(outcome.status, PrintOutcome::Status::Printed) << outcome.reason.toStdString();
    EXPECT_EQ(outcome.pages, 2);
  }
  const std::vector<PdfLine> lines = PdfLines(pdf);
  ASSERT_NE(FindLine(lines, 1, QStringLiteral("1 / 2")), nullptr);
  ASSERT_NE(FindLine(lines, 2, QStringLiteral("2 / 2")), nullptr);
  // Page 1 ends with the last row that fits, n{rows}.
  EXPECT_NE(FindLine(lines, 1, QStringLiteral("n%1").arg(rows)), nullptr) << "page 1 full";
  QStringList second;
  for (const PdfLine& line : lines) {
    if (line.page == 2 && line.text.startsWith(QLatin1Char('n'))) second << line.text;
  }
  // Page 2 holds only row n{rows + 1}.
  EXPECT_EQ(second, QStringList{QStringLiteral("n%1").arg(rows + 1)});
}

// Cells are drawn together per page; one whose text is wider than its column is still cut at the
// column's edges instead of running over its neighbours.
TEST_F(ExportCommandsTest, ATextWiderThanItsColumnIsCutAtTheColumn) {
  // The test needs pdftoppm to turn the PDF into pixels.
  if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) GTEST_SKIP() << "no pdftoppm";
  const PageTextMeasurer measurer;
  // Twelve wide characters in a column as wide as twelve digits: right-aligned, they would reach
  // far to the left over the empty cells beside it.
  const std::string wide = "■■■■■■■■■■■■";
  // The wide text sits in the fourth field. The columns on each side of it are empty.
  const std::vector<PrintRun> runs{{"t", {{"n", "", "", wide, "", ""}}}};
  const QString pdf = Path(QStringLiteral("wide.pdf"));
  PrintRect box{};
  {
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    PrintSetup setup;
    // The paper in setup is taken from the writer before the layout is computed, so the boxes
    // match the page.
    SetPaperOf(writer, setup);
    const PrintLayout layout(setup, runs, measurer);
    // The text's box is taken from the layout of page 0.
    for (const PrintTextItem& item : layout.Page(0).items) {
      if (item.text == wide) box = item.box;
    }
    // This precondition guarantees the text really is wider than its box, otherwise the test would
    // prove nothing.
    ASSERT_GT(measurer.Width(LayoutFont::PrintBody, wide), box.right - box.left) << "the text overflows";
    // An empty string from PaintPrintLayout means painting succeeded.
    ASSERT_EQ(PaintPrintLayout(writer, layout, measurer), QString());
  }
  // At 254 dots per inch a pixel is 0.1 mm, the layout's unit.
  QProcess render;
  // -singlefile writes a single wide.png for the one page, in grey.
  render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                            QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                                            Path(QStringLiteral("wide"))});
  ASSERT_TRUE(render.waitForFinished(60000) && render.exitCode() == 0);
  const QImage page(Path(QStringLiteral("wide.png")));
  ASSERT_FALSE(page.isNull());
  // darkIn counts the pixels with grey below 128 inside the box's rows, in columns from left up
  // to, but excluding, right.
  const auto darkIn = [&](int left, int right) {
    int dark = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = left; x < right; ++x) dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
  };
  // The 2-pixel inset keeps the box's own edges out of the count.
  EXPECT_GT(darkIn(box.left + 2, box.right - 2), 0) << "the text is drawn in its column";
  // The strip checked is 200 pixels, i.e. 20 mm, immediately left of the column.
  EXPECT_EQ(darkIn(box.left - 200, box.left - 1), 0) << "and nowhere left of it";
}

TEST_F(ExportCommandsTest, HistoryPrintsARunOfPagesPerEntry) {
  if (!HavePdftotext()) GTEST_SKIP() << "poppler-utils is not installed";
  CChildFrame2* child = WindowWithRows();
  child->SetTitle(QStringLiteral("予選"));
  // The three entries hold identical rows, so only their titles and their pages differ.
  for (int i = 0; i < 3; ++i) child->Bar().HistoryBox()->AddEntry(HistoryEntry(child->Record().Rows(), "", ""));
  const QString pdf = Path(QStringLiteral("history.pdf"));
  WithModals({PrintToPdf(pdf)}, [&] { child->OnCommand(CommandId::PrintAllHistory); });
  const std::vector<PdfLine> lines = PdfLines(pdf);
  for (int entry = 1; entry <= 3; ++entry) {
    // Entry n is on page n, with its title numbered by the entry.
    EXPECT_NE(FindLine(lines, entry, QStringLiteral("予選（履歴%1）").arg(entry)), nullptr) << entry;
    EXPECT_NE(FindLine(lines, entry, QStringLiteral("1 / 1")), nullptr) << "numbered within the entry";
    // "0001" is unchecked but still printed, since history prints every lap of an entry.
    EXPECT_NE(FindLine(lines, entry, QStringLiteral("0001")), nullptr) << "every lap of an entry, checked or not";
  }
}

TEST_F(ExportCommandsTest, MarginsWithoutRoomForARowPrintNothingAndSaySo) {
  // The top margin is large enough that no row fits on the page.
  settings_.print.top = 15000;
  WindowWithRows();
  const QString pdf = Path(QStringLiteral("none.pdf"));
  // The print dialog is answered first, then Ok acknowledges the warning.
  WithModals({PrintToPdf(pdf), Button(QMessageBox::Ok)}, [&] { Frame().OnCommand(CommandId::Print); });
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].icon, QMessageBox::Warning);
  EXPECT_TRUE(seen_[1].text.contains(QStringLiteral("印刷できません")));
  // PdfLines is also empty when no PDF file was written at all.
  EXPECT_TRUE(PdfLines(pdf).empty()) << "no page printed";
}

}  // namespace
}  // namespace kronlet
