#pragma once
// The About box: program name and version and the link to the home page.

#include <QDialog>

class QUrl;

namespace kronlet {

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

// Whether the address is a valid http or https address.
bool IsWebAddress(const QUrl& address);
// Opens a web address in the user's browser; any other kind of address is refused (false).
bool OpenWebAddress(const QUrl& address);

}  // namespace kronlet
