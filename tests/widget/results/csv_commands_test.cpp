// CSV files through the main window: the save and open commands with their dialogs and messages,
// dropped files, and the automatic save at the end of each run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "core/app/commands.h"
#include "core/app/settings_store.h"
#include "core/results/csv_file.h"
#include "support/main_frame_fixture.h"
#include "support/modal_answers.h"
#include "widgets/app/main_frame.h"
#include "widgets/measure/child_frame.h"
#include "widgets/measure/lap_dlg_bar.h"
#include "widgets/results/lap_list_view.h"

namespace kronlet {
namespace {

using test_support::Answer;
using test_support::AnswerModals;
using test_support::Button;
using test_support::Cancel;
using test_support::Press;
using test_support::ProcessUntil;
using test_support::TypeFile;
using Seen = test_support::SeenModal;

// Each test gets the main window from MainFrameFixture, together with its settings_ and temporary
// dir_. The helpers drive commands through that window and record every modal that shows up into
// seen_.
class CsvCommandsTest : public test_support::MainFrameFixture {
 protected:
  // The folder is resolved once with canonicalPath, so it can be compared directly with the
  // directories the dialogs report and with the paths stored in settings_.
  CsvCommandsTest() : folder_(QDir(dir_.path()).canonicalPath()) {}

  // The drop test relies on this order, and reads the first entry as the most recently opened
  // window.
  std::vector<CChildFrameBase*> Windows() { return Frame().MeasurementWindowsInVisitOrder(); }
  // This cast only holds while the active measurement window is a CChildFrame2, which is what
  // NewMeasurementWindow and the open commands return in these tests.
  CChildFrame2* Active() { return static_cast<CChildFrame2*>(Frame().ActiveMeasurementWindow()); }
  // The name may contain subfolders, as in "in/run1.csv". It is joined to the canonical folder
  // with a single '/'.
  QString Path(const QString& name) const { return folder_ + QLatin1Char('/') + name; }

  // Each modal that opens during act takes the next answer and is appended to seen_. seen_ is not
  // cleared here, so any test that counts modals clears it first.
  void WithModals(std::vector<Answer> answers, const std::function<void()>& act) {
    AnswerModals(std::move(answers), act, seen_);
  }
  // This answers the auto-save folder dialog. It points the dialog at the folder and presses the
  // accept-role button, just as a user would confirm it.
  static Answer ChooseFolder(const QString& folder) {
    return [folder](QWidget& w) {
      static_cast<QFileDialog&>(w).setDirectory(folder);
      Press(w, QDialogButtonBox::AcceptRole);
    };
  }

  // One run of the window: start, a lap, stop, and the end-of-run work done.
  void Run(CChildFrame2* child) {
    child->OnCommand(CommandId::Start);
    // The lap is only sent once the first row exists and the engine reports Running. Sent earlier,
    // Lap would reach a run that has not started yet.
    ProcessUntil([&] { return child->Record().RowCount() > 0 && child->Engine().State() == RunStateKind::Running; });
    child->OnCommand(CommandId::Lap);
    // A second row shows that the lap was taken.
    ProcessUntil([&] { return child->Record().RowCount() > 1; });
    child->OnCommand(CommandId::Stop);
    // Nothing observable marks the end of a run, so the event loop gets a fixed 20 passes. Callers
    // that need the saved file still wait for it to exist.
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
  }
  // Switches auto-save on with the folder chosen in its dialog.
  void ChooseAutoSaveFolder(CChildFrame2* child, const QString& folder) {
    // Clicking the switch opens the folder dialog, which ChooseFolder answers. The ASSERT below
    // only leaves this helper, not the calling test.
    WithModals({ChooseFolder(folder)},
               [&] { child->Bar().findChild<QCheckBox*>(QStringLiteral("autoSaveSwitch"))->click(); });
    ASSERT_TRUE(child->Bar().IsAutoSaveOn());
  }
  QString PathDisplay(CChildFrame2* child) {
    // The line edit shows either the name pattern for the next save or the last auto-save error.
    return child->Bar().findChild<QLineEdit*>(QStringLiteral("autoSavePath"))->text();
  }
  // A measurement window with two rows: ラップ1 finished, ラップ2 only named.
  CChildFrame2* WindowWithTwoRows() {
    // Row 0 holds a finished lap of 65123 with a start time, an end time and the same split text
    // in every other column. Row 1 holds only its name and an empty CLapData.
    CChildFrame2* child = Frame().NewMeasurementWindow();
    CLapRecord& record = child->Record();
    record.AddLapRow("ラップ1", CLapData(65123), true);
    for (int c = kColumnStart; c < kLapColumnCount; ++c) {
      // Every column from kColumnStart up to kLapColumnCount is filled. Start and end get clock
      // times, and every other column gets the split "0:01:05.123".
      record.SetText(0, c, c == kColumnStart ? "12:00:00" : c == kColumnEnd ? "12:01:05" : "0:01:05.123");
    }
    record.AddLapRow("ラップ2", CLapData(), true);
    return child;
  }
  // A failed read returns a marker instead of an empty array. This makes the comparison fail
  // visibly rather than match an expected empty file.
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
  }
  // This opens with WriteOnly, which replaces any existing content. A failed open stops this
  // helper only.
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  // This is the canonical temporary folder that every path in the test is built from.
  QString folder_;
  // These are the modals seen so far, in the order they opened. Each one carries its kind, text,
  // file, title and icon.
  std::vector<Seen> seen_;
};

// These are the exact bytes expected from WindowWithTwoRows. There are six comma-separated fields
// per row and CRLF line ends, and the unfinished second row is its name followed by five empty
// fields. The names appear as the bytes the file must hold.
const QByteArray kTwoRowsBytes =
    "\x83\x89\x83\x62\x83\x76\x31,12:00:00,12:01:05,0:01:05.123,0:01:05.123,0:01:05.123\r\n"
    "\x83\x89\x83\x62\x83\x76\x32,,,,,\r\n";

TEST_F(CsvCommandsTest, SaveWritesTheDisplayedListAndAsksBeforeReplacing) {
  // The stored folder ends with '/', yet the dialog is expected to start in folder_ without it.
  settings_.path.saveCsv = folder_.toStdString() + "/";
  CChildFrame2* child = WindowWithTwoRows();
  // The '/' in the title becomes '_' in the suggested file name ("予選_1").
  child->SetTitle(QStringLiteral("予選/1"));
  ASSERT_TRUE(Frame().IsCommandEnabled(CommandId::SaveCsv));

  // The name is typed without an extension, and the file is expected as result.csv.
  WithModals({TypeFile(QStringLiteral("result"))}, [&] { Frame().OnCommand(CommandId::SaveCsv); });
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].kind, QStringLiteral("file"));
  EXPECT_EQ(seen_[0].text, folder_) << "starts in PATH/SAVECSV";
  EXPECT_EQ(seen_[0].file, QStringLiteral("予選_1")) << "the title, made a file name";
  EXPECT_EQ(ReadFile(Path(QStringLiteral("result.csv"))), kTwoRowsBytes);
  // Saving into the folder the dialog started in leaves the remembered folder as it was.
  EXPECT_EQ(settings_.path.saveCsv, folder_.toStdString() + "/");

  // Again under the same name, with the lap column shown first: the dialog asks first.
  QHeaderView* header = child->View().List().horizontalHeader();
  // The lap column is moved to visual position 0. The saved line then starts with that column's
  // text, which shows that the file follows the displayed order.
  header->moveSection(header->visualIndex(kColumnLap), 0);
  seen_.clear();
  // There are two answers: the file dialog takes the existing name, then Yes confirms the
  // replacement.
  WithModals({TypeFile(QStringLiteral("result.csv")), Button(QMessageBox::Yes)},
             [&] { Frame().OnCommand(CommandId::SaveCsv); });
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].kind, QStringLiteral("message")) << "the overwrite question";
  EXPECT_TRUE(ReadFile(Path(QStringLiteral("result.csv"))).startsWith("0:01:05.123,\x83\x89\x83\x62\x83\x76\x31,12:00:00,"));

  // A folder chosen elsewhere is remembered.
  ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("sub")));
  // An absolute path is typed into the dialog. The remembered folder becomes that file's folder,
  // with a trailing '/'.
  WithModals({TypeFile(Path(QStringLiteral("sub/other.csv")))}, [&] { Frame().OnCommand(CommandId::SaveCsv); });
  EXPECT_EQ(settings_.path.saveCsv, folder_.toStdString() + "/sub/");

  // Cancelled: nothing written, nothing remembered.
  WithModals({Cancel()}, [&] { Frame().OnCommand(CommandId::SaveCsv); });
  // Only other.csv exists in sub, so the cancelled dialog wrote nothing.
  EXPECT_EQ(QDir(folder_ + QStringLiteral("/sub")).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(settings_.path.saveCsv, folder_.toStdString() + "/sub/");
}

TEST_F(CsvCommandsTest, SaveIsDisabledWithoutRows) {
  Frame().NewMeasurementWindow();
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::SaveCsv));
  // Closing the only window leaves no measurement window. processEvents lets the close finish
  // before the command is checked.
  Active()->close();
  QApplication::processEvents();
  EXPECT_FALSE(Frame().IsCommandEnabled(CommandId::SaveCsv)) << "no measurement window";
}

TEST_F(CsvCommandsTest, AFileThatCannotBeCreatedIsReported) {
  WindowWithTwoRows();
  // A regular file called "plain" makes any path below it impossible to create.
  WriteFile(Path(QStringLiteral("plain")), "x");
  settings_.path.saveCsv = folder_.toStdString() + "/";
  // A name below a regular file fails for every user.
  WithModals({TypeFile(QStringLiteral("plain/x.csv")), Button(QMessageBox::Ok)},
             [&] { Frame().OnCommand(CommandId::SaveCsv); });
  // Two modals are expected: the file dialog and then the error message.
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].text, QStringLiteral("ファイルが作成できません"));
  EXPECT_EQ(seen_[1].title, QStringLiteral("ファイルオープン"));
  EXPECT_EQ(seen_[1].icon, QMessageBox::Critical);
}

TEST_F(CsvCommandsTest, CharactersTheFileCannotHoldAreNamedAfterSaving) {
  CChildFrame2* child = WindowWithTwoRows();
  // A third row's name holds a character the file cannot hold. The expected bytes show it written
  // as '?'.
  child->Record().AddLapRow("caf\xC3\xA9", CLapData(), true);
  settings_.path.saveCsv = folder_.toStdString() + "/";
  WithModals({TypeFile(QStringLiteral("odd.csv")), Button(QMessageBox::Ok)},
             [&] { Frame().OnCommand(CommandId::SaveCsv); });
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1].icon, QMessageBox::Warning);
  // The warning names the row by its 1-based number: the third row added is row 3.
  EXPECT_TRUE(seen_[1].text.contains(QStringLiteral("（行 3）"))) << seen_[1].text.toStdString();
  // The file is still written in full, with the character replaced, so the warning comes after the
  // save.
  EXPECT_EQ(ReadFile(Path(QStringLiteral("odd.csv"))), kTwoRowsBytes + "caf?,,,,,\r\n");
}

TEST_F(CsvCommandsTest, OpenReadsTheFileIntoANewWindowNamedAfterIt) {
  // With WINDOW/CHECK at 0, the opened rows are expected unchecked.
  settings_.window.check = 0;
  ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("in")));
  // The two known rows are followed by a row with only three fields, an empty line, and a row
  // whose fifth field alone holds a time. That gives five rows in all.
  WriteFile(Path(QStringLiteral("in/run1.csv")), kTwoRowsBytes + "x,09:00:00,09:00:01\r\n\r\nn,,,,0:00:02,\r\n");
  settings_.path.openCsv = folder_.toStdString() + "/";
  Frame().NewMeasurementWindow();
  ASSERT_TRUE(Frame().IsCommandEnabled(CommandId::OpenCsv));

  // The relative name is resolved against the folder the dialog started in.
  WithModals({TypeFile(QStringLiteral("in/run1.csv"))}, [&] { Frame().OnCommand(CommandId::OpenCsv); });
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].text, folder_) << "starts in PATH/OPENCSV";
  EXPECT_EQ(settings_.path.openCsv, folder_.toStdString() + "/in/");
  ASSERT_EQ(Windows().size(), 2u);
  CChildFrame2* opened = Active();
  // The window title is the file's base name, without its folder or extension.
  EXPECT_EQ(opened->Title(), QStringLiteral("run1"));
  EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Kronlet - run1"));
  EXPECT_EQ(opened->State(), RunStateKind::Idle);
  const CLapRecord& record = opened->Record();
  ASSERT_EQ(record.RowCount(), 5);
  EXPECT_EQ(record.Row(0).texts[kColumnName], "ラップ1");
  // The value is read from the fifth field. "0:01:05.123" gives 65 s plus 123 ms, which is 65123.
  EXPECT_EQ(record.Row(0).data.Value(), 65123u);
  EXPECT_FALSE(record.Row(0).checked) << "check marks from WINDOW/CHECK";
  EXPECT_EQ(record.Row(2).texts[kColumnEnd], "09:00:01");
  // This row has no fifth field, so it carries no measured value.
  EXPECT_FALSE(record.Row(2).data.IsMeasured());
  // The empty line becomes a row whose texts are all empty.
  EXPECT_EQ(record.Row(3).texts, (std::array<std::string, kLapColumnCount>{}));
  EXPECT_EQ(record.Row(4).data.Value(), 2000u) << "whole seconds";

  // Cancelled: no window, the folder stays.
  WithModals({Cancel()}, [&] { Frame().OnCommand(CommandId::OpenCsv); });
  EXPECT_EQ(Windows().size(), 2u);
  EXPECT_EQ(settings_.path.openCsv, folder_.toStdString() + "/in/");
}

TEST_F(CsvCommandsTest, AFileThatCannotBeReadIsReportedAndTheWindowStaysEmpty) {
  // A directory named like a CSV file, and a file readable by no one but root, both fail at open
  // time.
  ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("folder.csv")));
  WriteFile(Path(QStringLiteral("secret.csv")), "a\r\n");
  QFile::setPermissions(Path(QStringLiteral("secret.csv")), QFile::WriteOwner);
  QStringList files{Path(QStringLiteral("missing.csv")), Path(QStringLiteral("folder.csv"))};
  if (::geteuid() != 0) files << Path(QStringLiteral("secret.csv"));  // root reads every file
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    seen_.clear();
    CChildFrame2* child = nullptr;
    // OpenCsvFile is called directly. It returns the window even when reading fails.
    WithModals({Button(QMessageBox::Ok)}, [&] { child = Frame().OpenCsvFile(file); });
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_EQ(seen_[0].text, QStringLiteral("ファイルが開けません"));
    EXPECT_EQ(seen_[0].title, QStringLiteral("ファイルオープン"));
    EXPECT_EQ(seen_[0].icon, QMessageBox::Critical);
    // child is dereferenced here, so it must be non-null even after the error.
    EXPECT_EQ(child->Record().RowCount(), 0);
    EXPECT_EQ(Active(), child) << "the window stays open";
  }
  // An empty file is no error: a window without rows.
  WriteFile(Path(QStringLiteral("empty.csv")), "");
  seen_.clear();
  // An empty file opens with no answers prepared and yields a window with zero rows.
  WithModals({}, [&] { EXPECT_EQ(Frame().OpenCsvFile(Path(QStringLiteral("empty.csv")))->Record().RowCount(), 0); });
}

TEST_F(CsvCommandsTest, DroppedCsvFilesOpenInDropOrder) {
  // The upper-case extension ".CSV" is still taken as a CSV file.
  WriteFile(Path(QStringLiteral("b.CSV")), "second\r\n");
  WriteFile(Path(QStringLiteral("a.csv")), "first\r\n");
  WriteFile(Path(QStringLiteral("notes.txt")), "text\r\n");
  // The lambda sends a drag-enter and then a drop to the main window, and lets the openings run.
  // It returns whether the enter event was accepted.
  const auto drop = [&](const QStringList& names) {
    QList<QUrl> urls;
    for (const QString& name : names) urls << QUrl::fromLocalFile(Path(name));
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &enter);
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &dropped);
    // Five event-loop passes give the queued openings time to create their windows.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return enter.isAccepted();
  };
  EXPECT_FALSE(drop({QStringLiteral("notes.txt")})) << "a text file is not taken";
  EXPECT_TRUE(Windows().empty());

  // The text file and the missing gone.csv are skipped. The two CSV files open in the order they
  // were dropped, b first.
  EXPECT_TRUE(drop({QStringLiteral("b.CSV"), QStringLiteral("notes.txt"), QStringLiteral("gone.csv"),
                    QStringLiteral("a.csv")}));
  const auto windows = Windows();  // the last opened first
  ASSERT_EQ(windows.size(), 2u);
  // windows[0] is the most recently opened window, so it is the one for a.csv.
  auto* last = static_cast<CChildFrame2*>(windows[0]);
  auto* first = static_cast<CChildFrame2*>(windows[1]);
  EXPECT_EQ(first->Title(), QStringLiteral("b"));
  EXPECT_EQ(first->Record().Row(0).texts[kColumnName], "second");
  EXPECT_EQ(last->Title(), QStringLiteral("a"));
  EXPECT_EQ(last->Record().Row(0).texts[kColumnName], "first");
}

// A line of megabytes: the row keeps it whole, the list shows its beginning (laying out all of it
// would hold the list at every repaint).
TEST_F(CsvCommandsTest, ALineOfMegabytesIsKeptWholeAndShownShort) {
  // 5 << 20 is 5,242,880 bytes of 'x' in a single name field.
  const QByteArray name(5 << 20, 'x');
  // The fifth field "0:00:04.5" should give 4500.
  WriteFile(Path(QStringLiteral("huge.csv")), name + ",1,2,3,0:00:04.5,5\r\nnext\r\n");
  CChildFrame2* child = Frame().OpenCsvFile(Path(QStringLiteral("huge.csv")));
  ASSERT_EQ(child->Record().RowCount(), 2);
  EXPECT_EQ(child->Record().Row(0).texts[kColumnName], name.toStdString());
  EXPECT_EQ(child->Record().Row(0).data.Value(), 4500u);
  const QAbstractItemModel* model = child->View().List().model();
  const QString shown = model->index(0, kColumnName).data(Qt::DisplayRole).toString();
  // The display role keeps the first 1000 characters and adds U+2026 (the horizontal ellipsis).
  // The stored row keeps all of them.
  EXPECT_EQ(shown, QString(1000, QLatin1Char('x')) + QChar(0x2026));
  // A short name is shown unchanged.
  EXPECT_EQ(model->index(1, kColumnName).data(Qt::DisplayRole).toString(), QStringLiteral("next"));
}

// A long file: a progress dialog while it is read, which can also stop the reading.
TEST_F(CsvCommandsTest, LongFilesShowProgressAndCanBeCancelled) {
  {
    // The scope closes the file, so everything is written before it is opened.
    QFile file(Path(QStringLiteral("long.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray line = ",12:00:00,12:00:01,0:00:01.000,0:00:01.000,0:00:01.000\r\n";
    // There are 300000 lines, each named by its index and followed by the same fields.
    for (int i = 0; i < 300000; ++i) file.write(QByteArray::number(i) + line);
  }
  // The window is shown so that a progress dialog can become visible at all.
  Frame().show();
  bool progressShown = false;
  QTimer watch;
  watch.setInterval(5);
  // This timer can only fire while the read processes events. Each firing records whether the
  // active modal is a visible QProgressDialog.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) {
      progressShown = progressShown || progress->isVisible();
    }
  });
  watch.start();
  CChildFrame2* child = Frame().OpenCsvFile(Path(QStringLiteral("long.csv")));
  EXPECT_EQ(child->Record().RowCount(), 300000);
  EXPECT_TRUE(progressShown);

  QTimer cancel;
  cancel.setInterval(5);
  // The second timer cancels the progress dialog as soon as it becomes the active modal.
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    if (auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget())) progress->cancel();
  });
  cancel.start();
  // A cancelled read leaves the new window with no rows at all, not just the rows read so far.
  EXPECT_EQ(Frame().OpenCsvFile(Path(QStringLiteral("long.csv")))->Record().RowCount(), 0);
}

TEST_F(CsvCommandsTest, EveryRunIsSavedUnderTheNextNumberAndTheCurrentTitle) {
  Frame().show();
  CChildFrame2* child = Frame().NewMeasurementWindow();
  ChooseAutoSaveFolder(child, folder_);
  // Before any run, the display shows the window title and a placeholder where the number will go.
  EXPECT_EQ(PathDisplay(child), Path(QStringLiteral("ラップタイム1-[連番].csv")));

  Run(child);
  const QString first = Path(QStringLiteral("ラップタイム1-1.csv"));
  // The save may finish after Run's fixed passes, so the test waits for the file itself.
  ProcessUntil([&] { return QFile::exists(first); });
  // The expected bytes come from EncodeCsv in logical column order, using the rows the window
  // holds after the run.
  EXPECT_EQ(ReadFile(first), QByteArray::fromStdString(
                                 EncodeCsv(child->Record().Rows(), kLogicalColumnOrder).bytes));
  // Start and one lap give two rows.
  EXPECT_EQ(child->Record().RowCount(), 2);

  child->SetTitle(QStringLiteral("予選:A"));
  // The ':' in the new title becomes '_', and the display updates before the next run.
  EXPECT_EQ(PathDisplay(child), Path(QStringLiteral("予選_A-[連番].csv")));
  Run(child);
  // The numbering continues at 2 after the title changes. It does not restart per title.
  const QString second = Path(QStringLiteral("予選_A-2.csv"));
  ProcessUntil([&] { return QFile::exists(second); });
  EXPECT_EQ(ReadFile(second), QByteArray::fromStdString(
                                  EncodeCsv(child->Record().Rows(), kLogicalColumnOrder).bytes));
  // Exactly two CSV files exist, one per run.
  EXPECT_EQ(QDir(folder_).entryList({QStringLiteral("*.csv")}, QDir::Files).size(), 2);
}

// An auto-save that cannot be written interrupts nobody but is shown in the status bar and in the
// path display, until a save succeeds again.
TEST_F(CsvCommandsTest, AFailedAutoSaveIsANoticeNotADialog) {
  Frame().show();
  const QString target = Path(QStringLiteral("out"));
  ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("out")));
  CChildFrame2* child = Frame().NewMeasurementWindow();
  // The folder is chosen while it exists. Replacing it with a regular file afterwards makes the
  // later save fail.
  ChooseAutoSaveFolder(child, target);
  // The folder becomes a regular file: writing below it fails for every user.
  ASSERT_TRUE(QDir(folder_).rmdir(QStringLiteral("out")));
  WriteFile(target, "x");

  // The run completes with no answers prepared, and the failure is checked in the status bar and
  // the path display.
  WithModals({}, [&] { Run(child); });
  const QString failed = target + QStringLiteral("/ラップタイム1-1.csv");
  EXPECT_TRUE(Frame().statusBar()->currentMessage().contains(failed))
      << Frame().statusBar()->currentMessage().toStdString();
  EXPECT_TRUE(PathDisplay(child).contains(failed));
  EXPECT_TRUE(PathDisplay(child).contains(QStringLiteral("ファイルが作成できません")));
  // The failed save still lets the window return to Idle.
  EXPECT_EQ(child->State(), RunStateKind::Idle);

  ASSERT_TRUE(QFile::remove(target));
  ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("out")));
  WithModals({}, [&] { Run(child); });
  // The failed save consumed number 1, so the next successful save is number 2.
  EXPECT_TRUE(QFile::exists(target + QStringLiteral("/ラップタイム1-2.csv"))) << "the number was used up";
  // After a successful save, the display shows the pattern again instead of the error.
  EXPECT_EQ(PathDisplay(child), target + QStringLiteral("/ラップタイム1-[連番].csv"));
}

}  // namespace
}  // namespace kronlet
