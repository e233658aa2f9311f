/*
 * Fetches the version document and leads the user through the result. RunVersionCheck stops early
 * when no address is set. Otherwise it runs CVersionCheckDlg modally over a CVerCheck; the dialog
 * starts the check once shown and ends as Accepted only on Finished(true). When the newest version
 * is above the running one, CVersionUpDlg shows the notes. Otherwise CNoVersionUpDlg opens, and
 * its history button opens the same notes over it. The notes dialog's final size is written back
 * through notesSize for the next time.
 */
#include "widgets/extras/version_check.h"

#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "core/app/commands.h"
#include "core/app/texts.h"
#include "widgets/app/about_dlg.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"
#include "widgets/common/widget_fonts.h"

namespace kronlet {
namespace {

// A server that accepts the connection and then says nothing is given up after this long (or after
// the whole check's limit, when that is shorter).
constexpr std::chrono::milliseconds kIdleLimit{10'000};
// Paragraph indents of the update notes, in twips (1/1440 inch).
constexpr int kNoteIndentTwips = 100;
const QColor kPastEntryBackground(192, 192, 192);
const QColor kLinkColor(0, 0, 255);

// Empty when the command is not registered.
QString CheckCaption() {
  const CommandInfo* info = FindCommand(CommandId::VersionCheck);
  return info ? ToQString(info->toolTip()) : QString();
}

// Inserts a note line as plain text; its web addresses become links.
void InsertLine(QTextCursor& cursor, std::string_view line, const QTextCharFormat& text) {
  QTextCharFormat link = text;
  link.setAnchor(true);
  link.setForeground(kLinkColor);
  link.setFontUnderline(true);
  std::size_t at = 0;
  for (const WebAddressSpan& span : FindWebAddresses(line)) {
    cursor.insertText(ToQString(line.substr(at, span.begin - at)), text);
    const QString address = ToQString(line.substr(span.begin, span.end - span.begin));
    link.setAnchorHref(address);
    cursor.insertText(address, link);
    at = span.end;
  }
  cursor.insertText(ToQString(line.substr(at)), text);
}

}  // namespace

// --- CVerCheck ---

CVerCheck::CVerCheck(QString url, std::chrono::milliseconds total, QObject* parent)
    : QObject(parent), url_(std::move(url)), total_(total) {
  // On expiry the reply is aborted, which makes it finish with an error and so ends the check as
  // failed.
  deadline_.setSingleShot(true);
  connect(&deadline_, &QTimer::timeout, this, [this] {
    if (reply_) reply_->abort();
  });
}

// A web address with an empty host is refused.
bool CVerCheck::IsFetchableAddress(const QUrl& address) { return IsWebAddress(address) && !address.host().isEmpty(); }

// Runs at most once. An address that cannot be fetched fails on the next event-loop turn, so
// Finished arrives after Start returns, just as a network failure would.
void CVerCheck::Start() {
  if (started_) return;
  started_ = true;
  const QUrl address(url_.trimmed(), QUrl::StrictMode);
  if (!IsFetchableAddress(address)) {
    QTimer::singleShot(0, this, [this] { Finish(false); });
    return;
  }
  QNetworkRequest request(address);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Kvarta"));
  // http -> https and https -> https only; the scheme the user chose is the lowest allowed.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  // Together with the policy above, at most five hops, none to a less safe scheme.
  request.setMaximumRedirectsAllowed(5);
  // Both cache controls force a fresh answer each time and store nothing.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  // The idle limit is the smaller of 10 s and the whole limit. A 3 s check gives 3000 ms for both;
  // a 30 s check gives 10 s idle within 30 s total.
  request.setTransferTimeout(static_cast<int>(std::min(kIdleLimit, total_).count()));
  reply_ = manager_.get(request);
  connect(reply_, &QNetworkReply::readyRead, this, &CVerCheck::Read);
  connect(reply_, &QNetworkReply::finished, this, &CVerCheck::ReplyFinished);
  deadline_.start(total_);
}

// An announced length over kMaxBytes aborts before anything is read. Otherwise at most one byte
// beyond the limit is buffered, which is enough to tell that the body is too large.
void CVerCheck::Read() {
  if (finished_ || tooLarge_) return;
  const QVariant announced = reply_->header(QNetworkRequest::ContentLengthHeader);
  if (announced.isValid() && announced.toLongLong() > kMaxBytes) tooLarge_ = true;
  if (!tooLarge_) {
    body_ += reply_->read(kMaxBytes + 1 - body_.size());
    tooLarge_ = body_.size() > kMaxBytes;
  }
  if (tooLarge_) reply_->abort();
}

// Reads what is left only on a clean 200 answer. Any error, any other status (redirects already
// followed), an oversized body, or a document that does not parse ends the check as failed.
void CVerCheck::ReplyFinished() {
  if (finished_) return;
  deadline_.stop();
  const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply_->error() == QNetworkReply::NoError && status == 200 && !tooLarge_) Read();
  if (tooLarge_ || reply_->error() != QNetworkReply::NoError || status != 200) {
    Finish(false);
    return;
  }
  document_ = ParseVersionDocument(std::string_view(body_.constData(), static_cast<std::size_t>(body_.size())));
  Finish(document_.has_value());
}

// Only the first call counts. The reply is disconnected so late signals cannot reach this object,
// and deleted later since this may run inside one of its own signals. document_ is kept; Finished
// is emitted last.
void CVerCheck::Finish(bool succeeded) {
  if (finished_) return;
  finished_ = true;
  deadline_.stop();
  if (reply_) {
    reply_->disconnect(this);
    reply_->deleteLater();
    reply_ = nullptr;
  }
  body_.clear();
  Q_EMIT Finished(succeeded);
}

// --- CVersionCheckDlg ---

CVersionCheckDlg::CVersionCheckDlg(CVerCheck& check, QWidget* parent) : QDialog(parent), check_(check) {
  setWindowTitle(CheckCaption());
  setWindowIcon(CommandIcon(CommandId::VersionCheck));
  // A title bar without the window buttons, so the only way out is the check finishing.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("バージョンをチェック中です。"), this));
  layout->addWidget(new QLabel(QStringLiteral("しばらく、お待ちください。"), this));
  layout->setContentsMargins(24, 18, 24, 18);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(&check_, &CVerCheck::Finished, this, [this](bool succeeded) { done(succeeded ? Accepted : Rejected); });
}

void CVersionCheckDlg::reject() {
  // Escape and the window's close do nothing while the check runs.
  if (!check_.Running()) QDialog::reject();
}

void CVersionCheckDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Started once the dialog is on the screen.
  QTimer::singleShot(0, &check_, &CVerCheck::Start);
}

// --- CNoVersionUpDlg ---

CNoVersionUpDlg::CNoVersionUpDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(CheckCaption());
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32));
  auto* text = new QLabel(QStringLiteral("バージョンアップはありません。"), this);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  auto* history = new QPushButton(QStringLiteral("更新履歴を見る"), this);
  history->setObjectName(QStringLiteral("history"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // The dialog stays open; RunVersionCheck opens the notes over it.
  connect(history, &QPushButton::clicked, this, &CNoVersionUpDlg::HistoryRequested);

  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addWidget(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(history);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(12);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ok->setFocus();
}

// --- CVersionAgeSpinBox ---

CVersionAgeSpinBox::CVersionAgeSpinBox(QWidget* parent) : QSpinBox(parent) {
  // The text cannot be typed, so valueFromText just returns the current value; the arrows alone
  // change it.
  lineEdit()->setReadOnly(true);
  setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000個前")) + 40);
}

QString CVersionAgeSpinBox::textFromValue(int value) const {
  // Negative values are shown as 0.
  return ToQString(VersionAgeText(static_cast<std::size_t>(std::max(value, 0))));
}

int CVersionAgeSpinBox::valueFromText(const QString&) const { return value(); }

// --- CVersionUpDlg ---

CVersionUpDlg::CVersionUpDlg(const VersionDocument& document, QSize size, QWidget* parent)
    : QDialog(parent), document_(document) {
  setWindowTitle(QStringLiteral("アップデート情報"));
  setWindowIcon(CommandIcon(CommandId::VersionCheck));
  setSizeGripEnabled(true);
  // The remembered size is used but never smaller than kInitialSize: 300×200 becomes kInitialSize;
  // 800×300 keeps its width and takes the initial height when that is larger.
  setMinimumSize(kInitialSize);

  notes_ = new QTextBrowser(this);
  notes_->setObjectName(QStringLiteral("notes"));
  notes_->setOpenLinks(false);
  notes_->setOpenExternalLinks(false);
  notes_->document()->setDefaultFont(GothicFont(9));
  // The browser follows no link itself; each clicked address goes to OpenWebAddress.
  connect(notes_, &QTextBrowser::anchorClicked, this, [](const QUrl& address) { OpenWebAddress(address); });

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setAutoDefault(false);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  age_ = new CVersionAgeSpinBox(this);
  age_->setObjectName(QStringLiteral("age"));
  // 0 is the current entry and 1…n are the past ones; with no history the box stays disabled at 0.
  const int pastVersions = static_cast<int>(document_.historyKeys.size());
  age_->setRange(0, pastVersions);
  age_->setValue(0);
  age_->setEnabled(pastVersions > 0);
  // ShowEntry sets the box only when its value differs, so this connection does not loop.
  connect(age_, &QSpinBox::valueChanged, this, &CVersionUpDlg::ShowEntry);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(ok);
  bottom->addStretch();
  bottom->addWidget(new QLabel(QStringLiteral("過去の更新内容"), this));
  bottom->addWidget(age_);
  bottom->addSpacing(12);  // room for the size grip
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("更新内容"), this));
  layout->addWidget(notes_, 1);
  layout->addLayout(bottom);

  resize(size.expandedTo(kInitialSize));
  ShowEntry(0);
  notes_->setFocus();
}

// A negative index or an entry that does not exist leaves the shown note as it is. Margins convert
// twips to pixels: 100 twips at 96 dpi is about 6.7 pixels.
void CVersionUpDlg::ShowEntry(int n) {
  const VersionEntry* entry = n >= 0 ? document_.Entry(static_cast<std::size_t>(n)) : nullptr;
  if (entry == nullptr) return;
  QTextDocument* document = notes_->document();
  document->clear();
  const QFont font = document->defaultFont();
  const qreal indent = kNoteIndentTwips * logicalDpiX() / 1440.0;
  // Bulleted note lines hang by the width of "00".
  document->setIndentWidth(QFontMetricsF(font, this).horizontalAdvance(QStringLiteral("00")));
  QTextBlockFormat paragraph;
  paragraph.setLeftMargin(indent);
  paragraph.setRightMargin(indent);
  QTextListFormat bullets;
  bullets.setStyle(QTextListFormat::ListDisc);
  bullets.setIndent(1);
  const QTextCharFormat text;

  QTextCursor cursor(document);
  cursor.setBlockFormat(paragraph);
  QTextList* list = nullptr;
  const std::vector<std::string> lines = VersionNoteLines(*entry);
  // The first kVersionHeaderLines lines stay plain paragraphs; every later line joins one bulleted
  // list, which is created on the first such line. Each line after the first starts a new block in
  // the plain paragraph format.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) cursor.insertBlock(paragraph, text);
    if (i >= kVersionHeaderLines) {
      if (list == nullptr) {
        list = cursor.createList(bullets);
      } else {
        list->add(cursor.block());
      }
    }
    InsertLine(cursor, lines[i], text);
  }
  cursor.insertBlock(paragraph, text);  // a last empty line without a bullet
  // Back to the top, so a long note opens at its start.
  notes_->moveCursor(QTextCursor::Start);

  QPalette palette = notes_->palette();
  // Past entries are set apart by a grey background.
  palette.setColor(QPalette::Base, n == 0 ? this->palette().color(QPalette::Window) : kPastEntryBackground);
  notes_->setPalette(palette);
  // Keeps the box in step when ShowEntry is called directly.
  if (age_->value() != n) age_->setValue(n);
}

// --- The command ---

void RunVersionCheck(QWidget* parent, const AppSettings::Update& settings, const VersionNumber& running,
                     QSize& notesSize) {
  const QString caption = CheckCaption();
  // An empty or blank address stops here, before any network use.
  if (QString::fromStdString(settings.url).trimmed().isEmpty()) {
    QMessageBox::information(parent, caption,
                             QStringLiteral("バージョン情報の取得先が設定されていません。\n"
                                            "設定ファイルの [UPDATE] の URL に取得先のアドレスを指定してください。"));
    return;
  }
  // The timeout setting, in seconds, becomes the whole check's limit.
  CVerCheck check(QString::fromStdString(settings.url), std::chrono::seconds(settings.timeout));
  CVersionCheckDlg progress(check, parent);
  // The dialog cannot be dismissed while the check runs, so Rejected here means the check failed;
  // either way an error box is shown.
  if (progress.exec() != QDialog::Accepted || !check.Document()) {
    QMessageBox::critical(parent, caption, ToQString(LoadText(kTextVersionCheckFailed)));
    return;
  }
  const VersionDocument& document = *check.Document();
  // The notes size is written back after each exec, so the next notes dialog opens at it.
  const auto showNotes = [&](QWidget* over) {
    CVersionUpDlg notes(document, notesSize, over);
    notes.exec();
    notesSize = notes.size();
  };
  // Only a strictly newer version goes straight to the notes.
  if (document.newest.version > running) {
    showNotes(parent);
    return;
  }
  CNoVersionUpDlg none(parent);
  // The notes open over the no-update dialog, which stays open after they close.
  QObject::connect(&none, &CNoVersionUpDlg::HistoryRequested, &none, [&] { showNotes(&none); });
  none.exec();
}

}  // namespace kronlet
