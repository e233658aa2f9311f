/*
 * Tests the update-notes dialog and the version fetcher. The dialog tests build one
 * VersionDocument with a newest entry and two past ones, then check the notes browser's text,
 * links, bullets and background as the "age" spin box steps through the history. A second dialog
 * test clicks a link while a URL handler records it. The fetcher tests call CVerCheck::Start and
 * wait for its Finished signal, using refused addresses and a local TinyServer that serves a
 * redirect, a plain document and one that runs past kMaxBytes.
 */
#include "widgets/extras/version_check.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <functional>

#include "core/extras/version_document.h"
#include "support/url_recorder.h"

namespace kronlet {
namespace {

// Past entries are keyed by zero-padded version strings, and historyKeys lists them newest first,
// so spin value 1 shows 2.10.3 and value 2 shows 2.8.0.
VersionDocument SampleDocument() {
  VersionDocument document;
  // The newest entry's empty size is expected to appear in the notes as the placeholder label. Its
  // first note holds markup and a file address, and the second holds an https address.
  document.newest = {{2, 10, 0},
                     "2026/12/01",
                     "",
                     {"<b>太字</b> <a href=\"file:///etc/passwd\">x</a> file:///etc/passwd",
                      "詳しくは https://a.example/notes をご覧ください"}};
  document.history = {{"002008000", {{2, 8, 0}, "2026/01/01", "1MB", {"old"}}},
                      {"002010003", {{2, 10, 3}, "2026/06/01", "2MB", {}}}};
  document.historyKeys = {"002010003", "002008000"};
  return document;
}

// Walks every fragment of every block and collects the href of each anchor-formatted one, in
// document order.
QStringList Anchors(const QTextDocument& document) {
  QStringList anchors;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().isAnchor()) anchors << it.fragment().charFormat().anchorHref();
    }
  }
  return anchors;
}

// QSpinBox::text() gives the shown text, prefix and suffix included.
QString AgeText(CVersionUpDlg& dialog) { return dialog.findChild<QSpinBox*>(QStringLiteral("age"))->text(); }

// Notes are text, never markup: only the web addresses we find become links, and the spin box browses
// the past versions newest first on their own background.
TEST(VersionUpDlg, ShowsNotesAsTextAndBrowsesPastVersions) {
  const VersionDocument document = SampleDocument();
  // A requested size of 100x100 is replaced by kInitialSize, while 800x500 below is kept as given.
  CVersionUpDlg dialog(document, QSize(100, 100), nullptr);
  EXPECT_EQ(dialog.size(), CVersionUpDlg::kInitialSize);
  auto* notes = dialog.findChild<QTextBrowser*>(QStringLiteral("notes"));
  ASSERT_NE(notes, nullptr);
  // Three header lines come first, then one line per note, with the markup kept as literal
  // characters.
  EXPECT_EQ(notes->toPlainText(), QStringLiteral("【バージョン】2.10.0\n【更  新  日】2026/12/01\n【サ  イ  ズ】不明\n"
                                                 "<b>太字</b> <a href=\"file:///etc/passwd\">x</a> file:///etc/passwd\n"
                                                 "詳しくは https://a.example/notes をご覧ください\n"));
  // Only the https address becomes a link: the anchor tag and the file address stay plain text.
  EXPECT_EQ(Anchors(*notes->document()), QStringList{QStringLiteral("https://a.example/notes")});
  // The note lines carry bullets; the version lines and the last empty line do not.
  QStringList bulleted;
  for (QTextBlock block = notes->document()->begin(); block.isValid(); block = block.next()) {
    bulleted << (block.textList() ? QStringLiteral("•") : QString());
  }
  // There are six blocks: three header lines, two bulleted notes and the trailing empty block.
  EXPECT_EQ(bulleted, (QStringList{{}, {}, {}, QStringLiteral("•"), QStringLiteral("•"), {}}));
  EXPECT_EQ(AgeText(dialog), QStringLiteral("最新"));
  const QColor newestBackground = notes->palette().color(QPalette::Base);

  auto* age = dialog.findChild<QSpinBox*>(QStringLiteral("age"));
  EXPECT_TRUE(age->isEnabled());
  // The maximum equals the number of past entries.
  EXPECT_EQ(age->maximum(), 2);
  age->stepUp();
  EXPECT_TRUE(notes->toPlainText().startsWith(
      QStringLiteral("【バージョン】2.10.3\n【更  新  日】2026/06/01\n【サ  イ  ズ】2MB")));
  EXPECT_EQ(AgeText(dialog), QStringLiteral("1個前"));
  // Past versions show on grey, and going back to value 0 must restore the original Base colour.
  EXPECT_EQ(notes->palette().color(QPalette::Base), QColor(192, 192, 192));
  age->stepUp();
  // QSpinBox clamps at its maximum when wrapping is off, so the second step leaves the value at 2.
  age->stepUp();  // beyond the oldest: stays
  EXPECT_EQ(AgeText(dialog), QStringLiteral("2個前"));
  EXPECT_TRUE(notes->toPlainText().contains(QStringLiteral("\nold\n")));
  age->setValue(0);
  EXPECT_EQ(notes->palette().color(QPalette::Base), newestBackground);

  VersionDocument alone = document;
  alone.history.clear();
  alone.historyKeys.clear();
  CVersionUpDlg single(alone, QSize(800, 500), nullptr);
  EXPECT_EQ(single.size(), QSize(800, 500));
  // With no history there is nothing to browse, so the spin box is disabled.
  EXPECT_FALSE(single.findChild<QSpinBox*>(QStringLiteral("age"))->isEnabled());
}

// A click on a link opens it in the browser.
TEST(VersionUpDlg, AClickedLinkOpensInTheBrowser) {
  const VersionDocument document = SampleDocument();
  CVersionUpDlg dialog(document, CVersionUpDlg::kInitialSize, nullptr);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto* notes = dialog.findChild<QTextBrowser*>(QStringLiteral("notes"));
  // The offset of 5 puts the cursor inside the link text rather than on its edge, so the click
  // lands on the anchor.
  const int at = notes->toPlainText().indexOf(QStringLiteral("https://a.example/notes")) + 5;
  QTextCursor cursor(notes->document());
  cursor.setPosition(at);
  const QPoint point = notes->cursorRect(cursor).center();

  UrlRecorder opened;
  // Routes https URLs to the recorder's Open slot instead of the system browser. The handler is
  // unset straight after the click so nothing else is redirected.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "Open");
  QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, point);
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://a.example/notes"))});
}

// Addresses the check may not fetch end it at once as a failure, without a connection.
TEST(VerCheck, RefusesAddressesThatAreNotWebAddresses) {
  // The cases are a non-http scheme, another non-http scheme, http without a host, plain words and
  // an empty string.
  for (const char* address : {"file:///etc/passwd", "ftp://a.example/v", "http://", "no address", ""}) {
    CVerCheck check(QString::fromLatin1(address), std::chrono::seconds(1));
    QSignalSpy finished(&check, &CVerCheck::Finished);
    check.Start();
    // The 2 s wait exceeds the 1 s timeout, so a refused address must give Finished(false) well
    // before that.
    ASSERT_TRUE(finished.wait(2000)) << address;
    EXPECT_FALSE(finished.at(0).at(0).toBool()) << address;
    EXPECT_FALSE(check.Document().has_value());
  }
}

// A web server on 127.0.0.1 that answers every request with the bytes `answer` gives for its path,
// then closes the connection.
class TinyServer {
 public:
  // Listens on a free localhost port. Each connection answers once the blank line ending the
  // header has arrived, then disconnects. The path is the second space-separated token of the
  // request line, or empty if there is none.
  explicit TinyServer(std::function<QByteArray(const QByteArray&)> answer) : answer_(std::move(answer)) {
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
          const QByteArray request = socket->readAll();
          if (!request.contains("\r\n\r\n")) return;
          socket->write(answer_(request.split(' ').value(1)));
          socket->disconnectFromHost();
        });
      }
    });
  }
  QString Url(const char* path) const {
    // Builds the address from the port chosen by listen().
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
  }

 private:
  std::function<QByteArray(const QByteArray&)> answer_;
  QTcpServer server_;
};

// True only when Finished fired, its first argument was true and a document was parsed. The 10 s
// wait covers the 5 s fetch timeout.
bool Check(const QString& url) {
  CVerCheck check(url, std::chrono::seconds(5));
  QSignalSpy finished(&check, &CVerCheck::Finished);
  check.Start();
  EXPECT_TRUE(finished.wait(10000)) << url.toStdString();
  return !finished.isEmpty() && finished.at(0).at(0).toBool() && check.Document().has_value();
}

// A redirect within http is followed; a body beyond the limit fails also when no length is announced.
TEST(VerCheck, FollowsRedirectsAndLimitsUnannouncedBodies) {
  // The document carries only a MostRecent element, for version 9.0.0.
  const QString text = QStringLiteral(
      "<MostRecent Major='9' Minor='0' Revision='0'><Date>d</Date><Size>s</Size>"
      "</MostRecent>");
  // UTF-16LE, as the server sends it (this machine's byte order is little-endian).
  const QByteArray document(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  // /moved answers with a 302 to /doc. /doc sends the document itself. Any other path gets the
  // document padded with kMaxBytes spaces and no Content-Length, so only the fetcher's own byte
  // count can end it.
  TinyServer server([&](const QByteArray& path) -> QByteArray {
    if (path == "/moved") return "HTTP/1.1 302 Found\r\nLocation: /doc\r\nContent-Length: 0\r\n\r\n";
    const QByteArray body = path == "/doc" ? document : document + QByteArray(CVerCheck::kMaxBytes, ' ');
    return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body;
  });
  EXPECT_TRUE(Check(server.Url("/doc")));
  EXPECT_TRUE(Check(server.Url("/moved")));
  EXPECT_FALSE(Check(server.Url("/stream")));
}

}  // namespace
}  // namespace kronlet
