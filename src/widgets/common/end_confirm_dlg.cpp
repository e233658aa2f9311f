/*
 * Shows a three-way question with a warning icon and a numbered text. Each button passes its
 * choice to End, which stores it in choice_ and accepts only for 閉じる. The exec() result alone
 * therefore tells closing from not closing, and Choice() tells ストップ apart from キャンセル.
 */
#include "widgets/common/end_confirm_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/app/texts.h"
#include "widgets/common/qt_text.h"

namespace kronlet {

CEndConfirmDlg::CEndConfirmDlg(int textId, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Kronlet"));

  auto* icon = new QLabel(this);
  // The icon is sized by the style's message-box metric, so it matches the icons of the platform's
  // message boxes.
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));
  icon->setAlignment(Qt::AlignTop);
  auto* text = new QLabel(ToQString(LoadText(textId)), this);
  text->setObjectName(QStringLiteral("text"));
  text->setWordWrap(true);

  auto* stop = new QPushButton(QStringLiteral("「ストップ」して「閉じる]をキャンセル"), this);
  stop->setObjectName(QStringLiteral("stopButton"));
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  close->setObjectName(QStringLiteral("closeButton"));
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  // キャンセル is the default and has focus, so Enter keeps the measuring windows open. Escape or the
  // title-bar close rejects without going through End, which leaves choice_ at its initial
  // kChoiceCancel.
  cancel->setDefault(true);
  cancel->setFocus();
  connect(stop, &QPushButton::clicked, this, [this] { End(kChoiceStop); });
  connect(close, &QPushButton::clicked, this, [this] { End(kChoiceClose); });
  connect(cancel, &QPushButton::clicked, this, [this] { End(kChoiceCancel); });

  auto* message = new QHBoxLayout;
  message->addWidget(icon);
  message->addSpacing(8);
  // Stretch factor 1 gives the word-wrapped text all the width beside the icon.
  message->addWidget(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(stop);
  buttons->addWidget(close);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(message);
  layout->addSpacing(12);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CEndConfirmDlg::End(int choice) {
  choice_ = choice;
  // ストップ also rejects, so a caller that only checks exec() treats it like キャンセル and must ask
  // Choice() to tell the two apart.
  if (choice == kChoiceClose) {
    accept();
  } else {
    reject();
  }
}

}  // namespace kronlet
