/*
 * Puts copied laps on the system clipboard, reads them back, and gives the lap list its copy and
 * paste commands. Copy puts two forms of the selected rows on the clipboard at once. Other
 * programs get the plain text, while this program's paste reads the private form under its own
 * MIME type. The Can* checks decide whether a command is enabled and follow the same split as the
 * commands. While a name is edited in place they look at the line editor and the clipboard's text;
 * otherwise they look at the selection and the private form.
 */
#include "widgets/results/lap_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>

#include "core/results/clipboard_text.h"
#include "widgets/results/lap_list_view.h"

namespace kronlet {

namespace {

const QString& LapsMimeType() {
  // Built once, on first use, from the Latin-1 constant and shared by every later call.
  static const QString type = QString::fromLatin1(kLapsMimeType);
  return type;
}

const QMimeData* ClipboardData() { return QGuiApplication::clipboard()->mimeData(); }

QLineEdit* LineEditor(const CListCtrlLap& list) { return qobject_cast<QLineEdit*>(list.NameEditor()); }

}  // namespace

void PutLapsOnClipboard(const std::string& readable, const std::string& privateText) {
  // With no readable text the clipboard keeps its previous contents.
  if (readable.empty()) return;
  auto* data = new QMimeData;
  data->setText(QString::fromUtf8(readable.data(), static_cast<qsizetype>(readable.size())));
  data->setData(LapsMimeType(), QByteArray(privateText.data(), static_cast<qsizetype>(privateText.size())));
  // The clipboard takes ownership of the new data object.
  QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<std::string> ClipboardLaps() {
  const QMimeData* data = ClipboardData();
  if (data == nullptr || !data->hasFormat(LapsMimeType())) return std::nullopt;
  return data->data(LapsMimeType()).toStdString();
}

bool ClipboardHasLaps() {
  const QMimeData* data = ClipboardData();
  return data != nullptr && data->hasFormat(LapsMimeType());
}

bool ClipboardHasText() {
  const QMimeData* data = ClipboardData();
  return data != nullptr && data->hasText();
}

void ForgetClipboardLaps() {
  const QMimeData* data = ClipboardData();
  if (data == nullptr || !data->hasFormat(LapsMimeType())) return;
  auto* kept = new QMimeData;
  // The clipboard's current data is only read here. Every other format is copied byte for byte
  // into a fresh object, which then replaces it.
  for (const QString& format : data->formats()) {
    if (format != LapsMimeType()) kept->setData(format, data->data(format));
  }
  QGuiApplication::clipboard()->setMimeData(kept);
}

// The lap list's side of copy and paste. While a name is edited in place both act on the editor.

void CLapBaseView::Copy() {
  if (IsEditingName()) {
    if (QLineEdit* editor = LineEditor(list_)) editor->copy();
    return;
  }
  // SelectedRows gives sorted row numbers without duplicates, so the copied rows keep list order.
  const std::vector<int> rows = SelectedRows();
  PutLapsOnClipboard(ReadableLapText(record_->Rows(), rows, list_.DisplayedColumnOrder()),
                     PrivateLapText(record_->Rows(), rows));
}

void CLapBaseView::Paste() {
  if (IsEditingName()) {
    if (QLineEdit* editor = LineEditor(list_)) editor->paste();
    return;
  }
  PasteLaps();
}

bool CLapBaseView::CanCopy() const {
  if (IsEditingName()) {
    const QLineEdit* editor = LineEditor(list_);
    return editor != nullptr && editor->hasSelectedText();
  }
  return !SelectedRows().empty();
}

bool CLapBaseView::CanPaste() const {
  return IsEditingName() ? LineEditor(list_) != nullptr && ClipboardHasText() : ClipboardHasLaps();
}

void CChildView2::PasteLaps() {
  const std::optional<std::string> text = ClipboardLaps();
  if (!text) return;
  const std::vector<ClipboardLap> laps = ParsePrivateLapText(*text);
  // A paste that brings no laps leaves the list as it is.
  if (laps.empty()) return;
  // The laps replace the record's rows; the flag passes whether the window's check setting is on.
  ReplaceWithClipboardLaps(Record(), laps, settings().window.check != 0);
  Q_EMIT lapsPasted();
}

}  // namespace kronlet
