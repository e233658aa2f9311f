/*
 * Carries out the CSV commands of a results window: saving its rows through a file dialog or
 * without one, choosing a file to open, picking CSV files out of dropped URLs, and reading a file
 * into a window's rows. Paths go from Qt strings to std::filesystem paths in the local file-name
 * encoding. The folder of each chosen file is written back into the settings for the next dialog.
 * Writes report an error or the rows whose characters were replaced. Reads report progress to a
 * callback that can cancel, and a window closed during a read makes the read give up.
 */
#include "widgets/results/csv_commands.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <algorithm>
#include <iterator>

#include "core/app/texts.h"
#include "core/measure/auto_save.h"
#include "widgets/common/qt_text.h"
#include "widgets/results/lap_list_view.h"

namespace kronlet {
namespace {

const QString kCsvFilter = QStringLiteral("csv(*.csv)");
const QString kCsvSuffix = QStringLiteral("csv");
// Files from this size on are read with a progress dialog.
constexpr std::uint64_t kProgressFromBytes = 4u << 20;
// At most this many row numbers are listed in a notice.
constexpr std::size_t kListedRows = 10;

// encodeName gives the name in the local 8-bit encoding that the file system uses.
std::filesystem::path FilePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString Reason(const std::error_code& error) { return QString::fromLocal8Bit(error.message()); }

// "2, 5, 9" of row indexes, one-based, shortened after kListedRows numbers.
QString RowNumbers(const std::vector<int>& rows) {
  QStringList numbers;
  // Example: rows 0 to 11 give "1, 2, 3, 4, 5, 6, 7, 8, 9, 10, …", ten numbers and then an
  // ellipsis.
  for (std::size_t i = 0; i < std::min(rows.size(), kListedRows); ++i) {
    numbers << QString::number(rows[i] + 1);
  }
  if (rows.size() > kListedRows) numbers << QStringLiteral("…");
  return numbers.join(QStringLiteral(", "));
}

QString ReplacedText(const std::vector<int>& rows) {
  return QStringLiteral("保存できない文字を「%1」（改行は空白）に置き換えました（行 %2）")
      .arg(ToQString(kCsvReplacement), RowNumbers(rows));
}

// A folder as stored in the settings: absolute, with a trailing separator.
std::string FolderOf(const QString& file) {
  QString folder = QFileInfo(file).absolutePath();
  // absolutePath ends in a separator only for the root, so "/" is not doubled.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder.toStdString();
}

void ShowFileError(QWidget* parent, int text, const QString& path, const std::error_code& error) {
  QMessageBox box(QMessageBox::Critical, ToQString(LoadText(kTextFileOpen)), ToQString(LoadText(text)),
                  QMessageBox::Ok, parent);
  // A zero error code shows the path alone.
  box.setInformativeText(error ? QStringLiteral("%1\n%2").arg(path, Reason(error)) : path);
  box.exec();
}

// The file dialog of the CSV commands: a file to save (existing or new) or an existing file to
// open, starting in the stored folder. Returns the chosen file, empty when cancelled, and stores
// its folder.
QString ChooseCsvFile(QWidget* parent, QFileDialog::AcceptMode mode, std::string& folder,
                      const QString& defaultName) {
  const bool save = mode == QFileDialog::AcceptSave;
  QFileDialog dialog(parent, save ? QStringLiteral("名前を付けて保存") : QStringLiteral("ファイルを開く"),
                     ToQString(folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilter(kCsvFilter);
  // A name typed without an extension gets ".csv".
  dialog.setDefaultSuffix(kCsvSuffix);
  if (!defaultName.isEmpty()) dialog.selectFile(defaultName);
  // A cancelled dialog leaves the stored folder as it was.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString path = dialog.selectedFiles().first();
  folder = FolderOf(path);
  return path;
}

// The window's rows as the list shows them, columns in their displayed order.
CsvWriteResult WriteViewCsv(const CLapBaseView& view, const QString& path) {
  return WriteCsvFile(FilePath(path), view.Record().Rows(), view.List().DisplayedColumnOrder());
}

}  // namespace

bool SaveCsvWithDialog(const CLapBaseView& view, const QString& title, AppSettings& settings,
                       QWidget* parent) {
  // The suggested file name is formed from the window's title.
  const QString path = ChooseCsvFile(parent, QFileDialog::AcceptSave, settings.path.saveCsv,
                                     ToQString(FileNameFromTitle(title.toStdString())));
  if (path.isEmpty()) return false;

  // The wait cursor is restored before any message box, whatever the write gave.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const CsvWriteResult result = WriteViewCsv(view, path);
  QGuiApplication::restoreOverrideCursor();
  if (!result.ok()) {
    ShowFileError(parent, kTextCannotCreateFile, path, result.error);
    return false;
  }
  if (!result.alteredRows.empty()) {
    QMessageBox::warning(parent, ToQString(LoadText(kTextAppTitle)),
                         QStringLiteral("%1\n%2").arg(path, ReplacedText(result.alteredRows)));
    // The file was written, yet this returns false: only a write with no error and no replaced
    // rows returns true.
    return false;
  }
  return true;
}

// No dialog is shown; the notice returned is empty when the write was exact.
QString AutoSaveCsv(const CLapBaseView& view, const QString& path) {
  const CsvWriteResult result = WriteViewCsv(view, path);
  QString notice;
  if (!result.ok()) {
    notice = QStringLiteral("%1: %2（%3）").arg(path, ToQString(LoadText(kTextCannotCreateFile)),
                                                Reason(result.error));
  } else if (!result.alteredRows.empty()) {
    notice = QStringLiteral("%1: %2").arg(path, ReplacedText(result.alteredRows));
  }
  return notice;
}

QString ChooseCsvToOpen(AppSettings& settings, QWidget* parent) {
  return ChooseCsvFile(parent, QFileDialog::AcceptOpen, settings.path.openCsv, {});
}

QString TitleOfCsvFile(const QString& path) { return QFileInfo(path).completeBaseName(); }

QStringList CsvFilesAmong(const QList<QUrl>& urls) {
  QStringList files;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QFileInfo file(url.toLocalFile());
    // Kept only if local, existing, not a folder, and with a "csv" suffix in any case, so
    // "LAPS.CSV" counts.
    if (file.suffix().compare(kCsvSuffix, Qt::CaseInsensitive) == 0 && file.exists() && !file.isDir()) {
      files << file.filePath();
    }
  }
  return files;
}

bool ReadCsvIntoView(CLapBaseView& view, const QString& path, const AppSettings& settings,
                     QWidget* parent) {
  // The guard becomes null if the view is destroyed while events run during the read.
  const QPointer<CLapBaseView> guard(&view);
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Owned by the main window, which outlives a measurement window closed while the file is read.
  QPointer<QProgressDialog> progress;
  // Returning false from this callback stops the read.
  const CsvProgress report = [&](std::uint64_t done, std::uint64_t total) {
    if (guard.isNull()) return false;
    // A file under 4 MiB never gets a dialog, and its read goes on.
    if (total < kProgressFromBytes) return true;
    if (progress.isNull()) {
      // The range 0 to 1000 gives progress in tenths of a percent. The dialog belongs to the
      // top-level window.
      progress = new QProgressDialog(QStringLiteral("%1 を読み込んでいます").arg(QFileInfo(path).fileName()),
                                     QStringLiteral("キャンセル"), 0, 1000, parent ? parent->window() : nullptr);
      progress->setWindowTitle(ToQString(LoadText(kTextAppTitle)));
      progress->setWindowModality(Qt::WindowModal);
      // The dialog appears only once the read has lasted 300 ms, and with auto-reset off it does
      // not reset on reaching the maximum.
      progress->setMinimumDuration(300);
      progress->setAutoReset(false);
      progress->setValue(0);
    }
    // A modal progress dialog keeps the program answering while it reads.
    progress->setValue(static_cast<int>(done * 1000 / total));
    // Those events may also have destroyed the dialog, so its pointer is checked again.
    return !progress.isNull() && !progress->wasCanceled() && !guard.isNull();
  };
  CsvReadResult result = ReadCsvFile(FilePath(path), settings.window.check != 0, report);
  // delete on a null pointer does nothing, which covers a dialog never made or already gone.
  delete progress.data();
  QGuiApplication::restoreOverrideCursor();
  if (guard.isNull()) return false;  // the window was closed while the file was read
  switch (result.status) {
    case CsvReadStatus::Ok: break;
    case CsvReadStatus::Cancelled: return false;
    case CsvReadStatus::CannotOpen:
    case CsvReadStatus::ReadFailed:
      ShowFileError(parent, kTextCannotOpenFile, path, result.error);
      return false;
  }
  CLapRecord& record = view.Record();
  // The read rows are added after the rows the window already holds; an empty window takes the
  // read rows as they are, without copying.
  std::vector<LapRow> rows(record.Rows().begin(), record.Rows().end());
  if (rows.empty()) {
    rows = std::move(result.rows);
  } else {
    rows.insert(rows.end(), std::make_move_iterator(result.rows.begin()),
                std::make_move_iterator(result.rows.end()));
  }
  record.ReplaceRows(std::move(rows));
  return true;
}

}  // namespace kronlet
