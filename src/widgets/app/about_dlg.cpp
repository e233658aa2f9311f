/*
 * Builds the About box and the helpers that open web addresses. The constructor lays out the icon,
 * the version and a clickable home-page link in a grid above an OK button. Activating the link
 * goes through OpenWebAddress, which only hands http and https addresses to the desktop.
 */
#include "widgets/app/about_dlg.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app/commands.h"
#include "widgets/app/program_version.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"

namespace kronlet {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("バージョン情報 Kronlet x64"));
  setWindowIcon(AppIcon());

  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcon().pixmap(32));
  auto* version = new QLabel(QStringLiteral("Kronlet Version %1").arg(ProgramVersion()), this);
  version->setObjectName(QStringLiteral("version"));
  auto* homeLabel = new QLabel(QStringLiteral("ホームページ"), this);

  const QString address = ToQString(kHomePageAddress);
  // The address is HTML-escaped in both the href and the shown text, so characters such as & or
  // quotes cannot break the markup.
  auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), address.toHtmlEscaped()),
                          this);
  link->setObjectName(QStringLiteral("link"));
  link->setTextFormat(Qt::RichText);
  link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  link->setToolTip(address);
  // The label does not open links itself, so each click arrives here and passes the scheme check
  // in OpenWebAddress.
  connect(link, &QLabel::linkActivated, this, [](const QString& target) { OpenWebAddress(QUrl(target)); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* grid = new QGridLayout;
  // The icon spans both rows of column 0, and the version spans columns 1 and 2 of row 0.
  grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(version, 0, 1, 1, 2);
  grid->addWidget(homeLabel, 1, 1);
  grid->addWidget(link, 1, 2);
  grid->setHorizontalSpacing(12);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  // The dialog takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool IsWebAddress(const QUrl& address) {
  // The scheme is lowercased, so "HTTPS" passes, while ftp or file addresses are refused.
  const QString scheme = address.scheme().toLower();
  return address.isValid() && (scheme == u"http" || scheme == u"https");
}

// openUrl is only reached for a web address; the result is also false when the desktop fails to
// open it.
bool OpenWebAddress(const QUrl& address) { return IsWebAddress(address) && QDesktopServices::openUrl(address); }

}  // namespace kronlet
