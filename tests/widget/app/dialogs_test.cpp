/*
 * Tests the small standalone dialogs: the end confirmation's buttons and its other ways of
 * closing, the title dialog's empty-title rule, and the about dialog's version, link and
 * web-address filter. Each test builds its dialog directly, finds widgets by object name or text,
 * and drives them with QTest. URL opens are caught by registering a UrlRecorder as a scheme's
 * handler and unregistering it afterwards, so the handler does not outlive the test.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include "core/app/commands.h"
#include "core/app/texts.h"
#include "support/url_recorder.h"
#include "widgets/app/about_dlg.h"
#include "widgets/app/program_version.h"
#include "widgets/common/end_confirm_dlg.h"
#include "widgets/common/title_dlg.h"

namespace kronlet {
namespace {

// Returns null when no child button has that object name.
QPushButton* Button(QWidget& dialog, const char* name) {
  return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

TEST(EndConfirmDlg, EachButtonTellsItsChoice) {
  struct Case {
    const char* button;
    int choice;
    int result;
  };
  // Stop and cancel both reject and only close accepts, so a caller must read Choice() to tell
  // stop from cancel.
  const Case cases[] = {
      {"stopButton", CEndConfirmDlg::kChoiceStop, QDialog::Rejected},
      {"cancelButton", CEndConfirmDlg::kChoiceCancel, QDialog::Rejected},
      {"closeButton", CEndConfirmDlg::kChoiceClose, QDialog::Accepted},
  };
  for (const Case& c : cases) {
    // A fresh dialog for each case, so a choice made by one click cannot leak into the next case.
    CEndConfirmDlg dialog(kTextCloseWhileAnyMeasuring);
    // open() returns at once instead of running a nested loop, so the test can click in the same
    // thread.
    dialog.open();
    QPushButton* button = Button(dialog, c.button);
    ASSERT_NE(button, nullptr) << c.button;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible()) << c.button;
    EXPECT_EQ(dialog.Choice(), c.choice) << c.button;
    EXPECT_EQ(dialog.result(), c.result) << c.button;
  }
}

TEST(EndConfirmDlg, ClosedOtherwiseCountsAsCancel) {
  {
    CEndConfirmDlg dialog(kTextCloseWhileMeasuring);
    dialog.open();
    // Closing without any of the three buttons records kChoiceCancel and rejects, as do Escape and
    // Return below.
    dialog.close();
    EXPECT_EQ(dialog.Choice(), CEndConfirmDlg::kChoiceCancel);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  {
    CEndConfirmDlg dialog(kTextCloseWhileMeasuring);
    dialog.open();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Choice(), CEndConfirmDlg::kChoiceCancel);
  }
  {
    // Enter takes the default button, キャンセル.
    CEndConfirmDlg dialog(kTextCloseWhileMeasuring);
    dialog.open();
    // Return triggers the default button, so it picks cancel rather than stop or close.
    EXPECT_TRUE(Button(dialog, "cancelButton")->isDefault());
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Choice(), CEndConfirmDlg::kChoiceCancel);
  }
}

TEST(EndConfirmDlg, ShowsTheGivenQuestion) {
  CEndConfirmDlg any(kTextCloseWhileAnyMeasuring);
  EXPECT_EQ(any.windowTitle(), QStringLiteral("Kronlet"));
  EXPECT_EQ(any.findChild<QLabel*>(QStringLiteral("text"))->text(),
            QStringLiteral("計測中のウィンドウがありますが、閉じますか？"));
  CEndConfirmDlg one(kTextCloseWhileMeasuring);
  EXPECT_EQ(one.findChild<QLabel*>(QStringLiteral("text"))->text(), QStringLiteral("計測中ですが、閉じますか？"));
  // The stop button's label is checked on the single-window question only.
  EXPECT_EQ(Button(one, "stopButton")->text(), QStringLiteral("「ストップ」して「閉じる]をキャンセル"));
}

TEST(TitleDlg, EmptyTitleCountsAsCancel) {
  struct Case {
    const char* typed;
    int result;
  };
  // An empty title rejects even though OK is clicked, while any non-empty title accepts.
  const Case cases[] = {{"", QDialog::Rejected}, {"決勝 2", QDialog::Accepted}};
  for (const Case& c : cases) {
    CTitleDlg dialog(QStringLiteral("ラップタイム1"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("タイトル変更"));
    dialog.open();
    auto* edit = dialog.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("ラップタイム1"));
    EXPECT_EQ(edit->selectedText(), edit->text());  // typing replaces the old title
    edit->setText(QString::fromUtf8(c.typed));
    QPushButton* ok = nullptr;
    // OK is found by its text rather than by object name; if several buttons match, the last one
    // is kept.
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (button->text() == QStringLiteral("OK")) ok = button;
    }
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible()) << c.typed;
    EXPECT_EQ(dialog.result(), c.result) << c.typed;
    // Title() is only meaningful after an accept, so it is checked only then.
    if (c.result == QDialog::Accepted) {
      EXPECT_EQ(dialog.Title(), QString::fromUtf8(c.typed));
    }
  }
}

TEST(AboutDlg, ShowsTheVersionAndOpensTheHomePage) {
  // The version must be three dot-separated digit groups, such as 1.2.3.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(ProgramVersion()).hasMatch())
      << ProgramVersion().toStdString();
  CAboutDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("バージョン情報 Kronlet x64"));
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("version"))->text(),
            QStringLiteral("Kronlet Version ") + ProgramVersion());

  // Built from data() and size(), so the length is explicit rather than found from a terminator.
  const QString address = QString::fromUtf8(kHomePageAddress.data(), static_cast<qsizetype>(kHomePageAddress.size()));
  auto* link = dialog.findChild<QLabel*>(QStringLiteral("link"));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->toolTip(), address);

  UrlRecorder opened;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &opened, "Open");
  dialog.show();
  // Waiting for exposure makes sure the click at the label's centre reaches a shown widget.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() / 2, link->height() / 2));
  // The handler is removed before the asserts, so a failing check cannot leave it registered for
  // later tests.
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  ASSERT_EQ(opened.urls.size(), 1);
  EXPECT_EQ(opened.urls[0], QUrl(address));
}

TEST(AboutDlg, OnlyWebAddressesAreOpened) {
  UrlRecorder opened;
  // All four schemes are recorded, so a refused address that still got through would raise the
  // count.
  for (const char* scheme : {"http", "https", "file", "javascript"}) {
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "Open");
  }
  EXPECT_TRUE(OpenWebAddress(QUrl(QStringLiteral("http://example.org/"))));
  // Scheme matching ignores case: HTTPS is accepted like https.
  EXPECT_TRUE(OpenWebAddress(QUrl(QStringLiteral("HTTPS://example.org/a"))));
  EXPECT_FALSE(OpenWebAddress(QUrl(QStringLiteral("file:///etc/passwd"))));
  EXPECT_FALSE(OpenWebAddress(QUrl(QStringLiteral("javascript:alert(1)"))));
  EXPECT_FALSE(OpenWebAddress(QUrl()));
  for (const char* scheme : {"http", "https", "file", "javascript"}) {
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  // Only the two web addresses reached a handler; file, javascript and the empty URL never did.
  EXPECT_EQ(opened.urls.size(), 2);
}

}  // namespace
}  // namespace kronlet
