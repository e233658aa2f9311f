#pragma once
// The version check: the fetch of the version document and the three dialogs that show its progress
// and its result (the update notes, or that no newer version exists).

#include <QByteArray>
#include <QDialog>
#include <QNetworkAccessManager>
#include <QSize>
#include <QSpinBox>
#include <QString>
#include <QTimer>
#include <chrono>
#include <optional>

#include "core/app/app_settings.h"
#include "core/extras/version_document.h"

class QNetworkReply;
class QTextBrowser;
class QUrl;

namespace kronlet {

// Fetches and reads the version document at an http or https address, without blocking the
// user-interface thread. Certificates are checked, a redirect may not lower https to http, and the
// check fails on any status but 200, an empty or unreadable document, a body above kMaxBytes, a
// connection that stays silent for the idle limit or a transfer that outlasts the total limit.
class CVerCheck : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kMaxBytes = 1 << 20;

  CVerCheck(QString url, std::chrono::milliseconds total, QObject* parent = nullptr);

  // Starts the fetch once; Finished follows (also for an address that cannot be fetched).
  void Start();
  bool Running() const { return started_ && !finished_; }
  // The document read by a successful check.
  const std::optional<VersionDocument>& Document() const { return document_; }

  // True for an address the check may fetch: http or https with a host.
  static bool IsFetchableAddress(const QUrl& address);

 Q_SIGNALS:
  void Finished(bool succeeded);

 private:
  void Read();
  void ReplyFinished();
  void Finish(bool succeeded);

  QString url_;
  std::chrono::milliseconds total_;
  QNetworkAccessManager manager_;
  QNetworkReply* reply_ = nullptr;
  QTimer deadline_;
  QByteArray body_;
  bool tooLarge_ = false;
  bool started_ = false;
  bool finished_ = false;
  std::optional<VersionDocument> document_;
};

// Progress while the check runs; it ends with Accepted when the check succeeded, Rejected when it
// failed. It cannot be closed by hand: the check's limits end it.
class CVersionCheckDlg : public QDialog {
  Q_OBJECT

 public:
  CVersionCheckDlg(CVerCheck& check, QWidget* parent = nullptr);

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CVerCheck& check_;
};

// The running version is the newest: OK, or the update history (which opens CVersionUpDlg).
class CNoVersionUpDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CNoVersionUpDlg(QWidget* parent = nullptr);

 Q_SIGNALS:
  void HistoryRequested();
};

// The box beside the spin arrows: "最新" for entry 0, "n個前" for the n-th past version.
class CVersionAgeSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  explicit CVersionAgeSpinBox(QWidget* parent = nullptr);

 protected:
  QString textFromValue(int value) const override;
  int valueFromText(const QString& text) const override;
};

// The update notes of the newest version and, through the spin box, of the past versions. Notes are
// plain text; the http and https addresses in them become links that open in the browser.
class CVersionUpDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr QSize kInitialSize{590, 401};

  CVersionUpDlg(const VersionDocument& document, QSize size, QWidget* parent = nullptr);

  // Entry n: 0 the newest version, n the n-th past version; an entry that does not exist changes nothing.
  void ShowEntry(int n);

 private:
  const VersionDocument& document_;
  QTextBrowser* notes_;
  CVersionAgeSpinBox* age_;
};

// The whole command: checks the version document at settings.url and shows the result against the
// running version. notesSize is the update-notes window's size, kept from one check to the next.
void RunVersionCheck(QWidget* parent, const AppSettings::Update& settings, const VersionNumber& running,
                     QSize& notesSize);

}  // namespace kronlet
