#include "widgets/app/options_sheet.h"

#include <QAbstractSpinBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/app/commands.h"
#include "core/app/texts.h"
#include "widgets/common/images.h"
#include "widgets/common/qt_text.h"

namespace kronlet {

COptionsSheet::COptionsSheet(AppSettings& settings, std::vector<std::unique_ptr<IOptionsPage>> pages, int startNumber,
                             QWidget* parent)
    : QDialog(parent), settings_(settings), pages_(std::move(pages)), tabs_(new QTabWidget(this)) {
  // The caption is the prompt of the options command up to its line feed: "オプション設定".
  const CommandInfo* info = FindCommand(CommandId::Options);
  setWindowTitle(info != nullptr ? ToQString(info->prompt()) : QString());
  setObjectName(QStringLiteral("optionsSheet"));
  int start = 0;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    tabs_->addTab(pages_[i]->Widget(), pages_[i]->Title());
    if (pages_[i]->Number() == startNumber) start = static_cast<int>(i);
  }
  tabs_->setCurrentIndex(start);
  shown_.insert(start);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { shown_.insert(index); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &COptionsSheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &COptionsSheet::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
}

COptionsSheet::~COptionsSheet() {
  // The pages go before the tab widget does, and each one taken out changes the current tab.
  tabs_->disconnect(this);
}

int COptionsSheet::CurrentNumber() const {
  const int index = tabs_->currentIndex();
  return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[static_cast<std::size_t>(index)]->Number() : 0;
}

void COptionsSheet::accept() {
  // Every shown page is checked before any stores, so a refusal leaves the settings untouched.
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (!shown_.contains(static_cast<int>(i))) continue;
    const std::optional<OptionsRefusal> refusal = pages_[i]->Check();
    if (!refusal) continue;
    tabs_->setCurrentIndex(static_cast<int>(i));
    QMessageBox::critical(this, refusal->caption, refusal->text);
    if (QWidget* field = refusal->field) {
      field->setFocus();
      if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
      if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
    }
    return;
  }
  notices_.clear();
  // A page the user never looked at keeps the settings as they are.
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (!shown_.contains(static_cast<int>(i))) continue;
    for (OptionsNotice notice : pages_[i]->Apply(settings_)) notices_.push_back(notice);
  }
  QDialog::accept();
}

}  // namespace kronlet
