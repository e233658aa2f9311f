/*
 * Builds the widgets of the options sheet's pages for general, measurement, keys, print, graph and
 * save options, each backed by a page struct read from AppSettings. A page fills its controls from
 * FromSettings in its constructor, gathers them back in Values(), and Apply() passes that struct's
 * own Apply the settings and returns its notices. The print and save pages also have Check(),
 * which gives a refusal naming the field to fix. The general and measurement pages keep a page_
 * copy for data held by no single control, such as the list font and the two digit-image tabs.
 * CColorBtn is the colour swatch shared by the pages; it holds a packed colour integer.
 */
#include "widgets/app/option_pages.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

#include "core/app/texts.h"
#include "core/measure/digit_layout.h"
#include "core/results/workbook.h"
#include "widgets/app/hot_key_ex_ctrl.h"
#include "widgets/app/test_bitmap_dlg.h"
#include "widgets/common/qt_color.h"
#include "widgets/common/qt_text.h"
#include "widgets/common/widget_fonts.h"

namespace kronlet {
namespace {

// Red goes in the low byte, green in the next and blue in the third, and alpha is dropped. For
// example, QColor(0x12, 0x34, 0x56) gives 0x563412.
std::int32_t ColorRefOf(const QColor& color) { return color.red() | (color.green() << 8) | (color.blue() << 16); }

// Adding the box to the layout gives it its parent; the box is returned so the page can keep it.
QCheckBox* AddCheck(QVBoxLayout* layout, const QString& text, bool on) {
  auto* box = new QCheckBox(text);
  box->setChecked(on);
  layout->addWidget(box);
  return box;
}

// Items keep the order of choices, so the stored value is an index into that list.
void FillCombo(QComboBox* combo, std::span<const std::string_view> choices, int selected) {
  for (std::string_view choice : choices) combo->addItem(ToQString(choice));
  combo->setCurrentIndex(selected);
}

// The labels of the eight key fields, in stored order.
constexpr std::array<const char*, 8> kKeyLabels{"スタート",     "ラップ",     "一時停止",     "ストップ",
                                                "一斉スタート", "一斉ラップ", "一斉一時停止", "一斉ストップ"};

}  // namespace

// The dialog opens at the current colour. A cancelled dialog gives an invalid colour and changes
// nothing. ColorChosen is emitted only after a choice made here.
CColorBtn::CColorBtn(QWidget* parent) : QPushButton(parent) {
  setFixedSize(40, 22);
  connect(this, &QPushButton::clicked, this, [this] {
    const QColor chosen = QColorDialog::getColor(ColorFromColorRef(color_), this);
    if (!chosen.isValid()) return;
    SetColor(ColorRefOf(chosen));
    Q_EMIT ColorChosen();
  });
}

// Only stores and repaints; it emits nothing, so loading or resetting a page raises no
// ColorChosen.
void CColorBtn::SetColor(std::int32_t color) {
  color_ = color;
  update();
}

// The colour is painted over the normal button face, inset 4 pixels on the top and left and 5 on
// the right and bottom; on the fixed 40×22 button that is 31×13 pixels. The area moves one pixel
// down and right while the button is pressed. A disabled button shows grey diagonal hatching
// instead.
void CColorBtn::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  QPainter painter(this);
  QRect inner = rect().adjusted(4, 4, -5, -5);
  if (isDown()) inner.translate(1, 1);
  if (isEnabled()) {
    painter.fillRect(inner, ColorFromColorRef(color_));
  } else {
    painter.fillRect(inner, QBrush(QColor(160, 160, 160), Qt::BDiagPattern));
  }
}

// ---- 全般 ----

CProGeneral::CProGeneral(const AppSettings& settings, QWidget* parent)
    : QWidget(parent), page_(GeneralPage::FromSettings(settings)) {
  // Every control starts from page_, the snapshot taken from the settings. page_ itself changes
  // later only through ChooseFont.
  auto* layout = new QVBoxLayout(this);
  startCreate_ = AddCheck(layout, QStringLiteral("起動時に計測ウィンドウを表示する (&N)"), page_.startCreate);
  startMax_ = AddCheck(layout, QStringLiteral("計測ウィンドウを最大表示する(&M)"), page_.startMax);
  // The indent sets the maximised box under the box above it, and its first enabled state comes
  // from StartMaxEnabled.
  startMax_->setContentsMargins(20, 0, 0, 0);
  startMax_->setEnabled(page_.StartMaxEnabled());
  autoStart_ = AddCheck(layout, QStringLiteral("新規計測ウィンドウ表示時に計測を開始する (&U)"), page_.autoStart);
  startClear_ = AddCheck(layout, QStringLiteral("スタート時に計測結果をクリアする(&C)"), page_.startClear);
  check_ = AddCheck(layout, QStringLiteral("デフォルトでラップのチェックをオンにする(&O)"), page_.check);
  clearDelete_ = AddCheck(layout, QStringLiteral("クリア(計測メニュー)時に、ラップを削除する(&D)"), page_.clearDelete);
  endConfirm_ = AddCheck(layout, QStringLiteral("計測中にウィンドウを閉じようとした場合、確認メッセージを表示する(&E)"),
                         page_.endConfirm);
  auto* doubleClickRow = new QHBoxLayout;
  doubleClickRow->addWidget(new QLabel(QStringLiteral("ラップのダブルクリック時")));
  doubleClick_ = new QComboBox;
  FillCombo(doubleClick_, DoubleClickChoices(), page_.doubleClick);
  doubleClickRow->addWidget(doubleClick_);
  doubleClickRow->addStretch();
  layout->addLayout(doubleClickRow);
  menuStyle_ = AddCheck(layout, QStringLiteral("メニューをＸＰスタイルにする(&X)"), page_.menuStyle);
  tabTop_ = AddCheck(layout, QStringLiteral("ウィンドウタブを上部に表示する"), page_.tabTop);
  tabFlat_ = AddCheck(layout, QStringLiteral("ウィンドウタブをフラットにする"), page_.tabFlat);
  auto* listGroup = new QGroupBox(QStringLiteral("ラップ一覧"));
  auto* listRow = new QHBoxLayout(listGroup);
  fontButton_ = new QPushButton;
  listRow->addWidget(fontButton_);
  gridLine_ = new QCheckBox(QStringLiteral("グリッド"));
  gridLine_->setChecked(page_.gridLine);
  listRow->addWidget(gridLine_);
  listRow->addStretch();
  layout->addWidget(listGroup);
  layout->addStretch();
  ShowFont();

  // Unchecking the first box greys the maximised box but keeps its check, which Values still
  // reads.
  connect(startCreate_, &QCheckBox::toggled, startMax_, &QWidget::setEnabled);
  connect(fontButton_, &QPushButton::clicked, this, &CProGeneral::ChooseFont);
}

// The height is held in pixels, so the text is worked out at the screen's vertical DPI.
void CProGeneral::ShowFont() { fontButton_->setText(ToQString(FontButtonText(page_.font, logicalDpiY()))); }

// The dialog opens on the stored font. The absolute height, at least 1, is used as a pixel size,
// and the weight is clamped to Qt's range of 1 to 1000. Cancel leaves page_ as it was.
void CProGeneral::ChooseFont() {
  QFont current(ToQString(page_.font.name));
  current.setPixelSize(std::max(1, std::abs(page_.font.height)));
  current.setWeight(static_cast<QFont::Weight>(std::clamp(page_.font.weight, 1, 1000)));
  current.setItalic(page_.font.italic);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, current, this);
  if (!ok) return;
  page_.font.name = chosen.family().toStdString();
  // Stored as a character height in pixels (negative), as the list draws it.
  const int pixels = chosen.pixelSize() > 0 ? chosen.pixelSize()
                                            : static_cast<int>(std::lround(chosen.pointSizeF() * logicalDpiY() / 72.0));
  // A font given in points is first converted at the screen's DPI: 9 pt at 96 dpi is lround(9 × 96
  // / 72) = 12, stored as −12. At least 1 pixel is kept.
  page_.font.height = -std::max(1, pixels);
  page_.font.weight = chosen.weight();
  page_.font.italic = chosen.italic();
  ShowFont();
}

// Starts from page_ so the font chosen in ChooseFont is carried, then takes every other field from
// its control. doubleClick is the combo index.
GeneralPage CProGeneral::Values() const {
  GeneralPage page = page_;
  page.startCreate = startCreate_->isChecked();
  page.startMax = startMax_->isChecked();
  page.autoStart = autoStart_->isChecked();
  page.startClear = startClear_->isChecked();
  page.check = check_->isChecked();
  page.clearDelete = clearDelete_->isChecked();
  page.endConfirm = endConfirm_->isChecked();
  page.doubleClick = doubleClick_->currentIndex();
  page.menuStyle = menuStyle_->isChecked();
  page.tabTop = tabTop_->isChecked();
  page.tabFlat = tabFlat_->isChecked();
  page.gridLine = gridLine_->isChecked();
  return page;
}

std::vector<OptionsNotice> CProGeneral::Apply(AppSettings& settings) { return Values().Apply(settings); }

// ---- 計測 ----

CZizOza::CZizOza(const AppSettings& settings, QWidget* parent)
    : QWidget(parent), page_(MeasurePage::FromSettings(settings)) {
  auto* layout = new QGridLayout(this);

  auto* columnGroup = new QGroupBox(QStringLiteral("表示項目"));
  auto* columnLayout = new QHBoxLayout(columnGroup);
  columns_ = new QListWidget;
  // Items follow page_.columnAt, and each keeps its column kind in Qt::UserRole, so a move carries
  // the kind with the text.
  for (int kind : page_.columnAt) {
    auto* item = new QListWidgetItem(ToQString(ColumnKindName(kind)));
    item->setData(Qt::UserRole, kind);
    columns_->addItem(item);
  }
  // Row 0 is selected so the move buttons have a row to act on from the start.
  columns_->setCurrentRow(0);
  columnLayout->addWidget(columns_);
  auto* moveButtons = new QVBoxLayout;
  up_ = new QPushButton(QStringLiteral("上へ"));
  down_ = new QPushButton(QStringLiteral("下へ"));
  moveButtons->addWidget(up_);
  moveButtons->addWidget(down_);
  moveButtons->addStretch();
  columnLayout->addLayout(moveButtons);
  layout->addWidget(columnGroup, 0, 0, 2, 1);

  auto* precisionGroup = new QGroupBox(QStringLiteral("表示精度"));
  auto* precisionLayout = new QGridLayout(precisionGroup);
  precisionLayout->addWidget(new QLabel(QStringLiteral("開始・終了時刻")), 0, 0);
  clockPrecision_ = new QComboBox;
  FillCombo(clockPrecision_, ClockPrecisionChoices(), page_.clockPrecision);
  precisionLayout->addWidget(clockPrecision_, 0, 1);
  precisionLayout->addWidget(new QLabel(QStringLiteral("ラップ・スプリット")), 1, 0);
  lapPrecision_ = new QComboBox;
  FillCombo(lapPrecision_, LapPrecisionChoices(), page_.lapPrecision);
  precisionLayout->addWidget(lapPrecision_, 1, 1);
  precisionLayout->addWidget(new QLabel(QStringLiteral("（新規計測ウィンドウより有効）")), 2, 0, 1, 2);
  layout->addWidget(precisionGroup, 0, 1);

  auto* nameGroup = new QGroupBox(QStringLiteral("ラップ名称"));
  auto* nameLayout = new QGridLayout(nameGroup);
  nameLayout->addWidget(new QLabel(QStringLiteral("デフォルト")), 0, 0);
  lapName_ = new QLineEdit(ToQString(page_.lapName));
  nameLayout->addWidget(lapName_, 0, 1, 1, 2);
  nameLayout->addWidget(new QLabel(QStringLiteral("連番位置")), 1, 0);
  serialBefore_ = new QRadioButton(QStringLiteral("前方"));
  serialAfter_ = new QRadioButton(QStringLiteral("後方"));
  (page_.serialAfter ? serialAfter_ : serialBefore_)->setChecked(true);
  nameLayout->addWidget(serialBefore_, 1, 1);
  nameLayout->addWidget(serialAfter_, 1, 2);
  layout->addWidget(nameGroup, 1, 1);

  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(new QLabel(QStringLiteral("計測中の文字")));
  charColor_ = new CColorBtn;
  charColor_->SetColor(page_.charColor);
  colorRow->addWidget(charColor_);
  colorRow->addStretch();
  layout->addLayout(colorRow, 2, 0, 1, 2);

  auto* digitGroup = new QGroupBox(QStringLiteral("デジタル数字"));
  auto* digitLayout = new QGridLayout(digitGroup);
  // One set of digit-image controls serves both tabs. page_.digitImages holds each tab's values,
  // and the controls are stored and loaded as the tab changes.
  digitTabs_ = new QTabBar;
  digitTabs_->addTab(QStringLiteral("経過時間"));
  digitTabs_->addTab(QStringLiteral("ラップタイム"));
  digitLayout->addWidget(digitTabs_, 0, 0, 1, 4);
  digitOn_ = new QCheckBox(QStringLiteral("外部デジタル数字画像（再起動後に有効）"));
  digitLayout->addWidget(digitOn_, 1, 0, 1, 4);
  digitFile_ = new QLineEdit;
  digitLayout->addWidget(digitFile_, 2, 0, 1, 3);
  digitBrowse_ = new QPushButton(QStringLiteral("..."));
  digitLayout->addWidget(digitBrowse_, 2, 3);
  digitLayout->addWidget(new QLabel(QStringLiteral("「０１２３４５６７８９：．」を描画したBMP,GIF,JPEG,PNG")), 3, 0, 1,
                         4);
  digitLayout->addWidget(new QLabel(QStringLiteral("高さ22、幅168（1文字14）")), 4, 0, 1, 4);
  digitLayout->addWidget(new QLabel(QStringLiteral("背景色")), 5, 0);
  digitColor_ = new CColorBtn;
  digitLayout->addWidget(digitColor_, 5, 1);
  digitAuto_ = new QPushButton(QStringLiteral("自動取得"));
  digitLayout->addWidget(digitAuto_, 5, 2);
  digitTest_ = new QPushButton(QStringLiteral("テスト表示"));
  digitLayout->addWidget(digitTest_, 5, 3);
  layout->addWidget(digitGroup, 3, 0, 1, 2);

  excludeMaxMin_ = new QCheckBox(QStringLiteral("平均ラップの計算で最大・最小ラップを除く"));
  excludeMaxMin_->setChecked(page_.excludeMaxMin);
  layout->addWidget(excludeMaxMin_, 4, 0, 1, 2);
  beep_ = new QCheckBox(QStringLiteral("スタート・ラップ・一時停止・ストップ時にビープ音を鳴らす"));
  beep_->setChecked(page_.beep);
  layout->addWidget(beep_, 5, 0, 1, 2);
  auto* historyRow = new QHBoxLayout;
  historyRow->addWidget(new QLabel(QStringLiteral("自動保存履歴数")));
  history_ = new QSpinBox;
  // setValue clamps a stored count outside 1 to 99 into that range.
  history_->setRange(1, 99);
  history_->setValue(page_.historyCount);
  historyRow->addWidget(history_);
  historyRow->addStretch();
  layout->addLayout(historyRow, 6, 0, 1, 2);

  // This also sets digitTab_, which the tab-change handler and Values rely on.
  LoadDigitTab(0);
  UpdateMoveButtons();
  connect(columns_, &QListWidget::currentRowChanged, this, &CZizOza::UpdateMoveButtons);
  connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { Move(+1); });
  connect(digitOn_, &QCheckBox::toggled, this, &CZizOza::UpdateDigitControls);
  connect(digitBrowse_, &QPushButton::clicked, this, &CZizOza::Browse);
  connect(digitAuto_, &QPushButton::clicked, this, &CZizOza::TakeBackgroundFromImage);
  connect(digitTest_, &QPushButton::clicked, this, &CZizOza::ShowDigitTest);
  // When this runs the controls still show the old tab, so they are stored into digitTab_'s slot
  // before the new tab loads. Swapping the two calls would copy one tab's values into the other.
  connect(digitTabs_, &QTabBar::currentChanged, this, [this](int tab) {
    StoreDigitTab(digitTab_);
    LoadDigitTab(tab);
  });
}

void CZizOza::UpdateMoveButtons() {
  const ColumnMoveButtons buttons = ColumnButtonsFor(columns_->currentRow());
  up_->setEnabled(buttons.up);
  down_->setEnabled(buttons.down);
}

// The order is rebuilt from the kinds kept in the items, which assumes the list holds
// kLapColumnCount rows, and MoveColumn returns the target row. An unchanged row means no move. The
// item is taken out and put back in, and focus returns to the list for further key presses.
void CZizOza::Move(int delta) {
  const int from = columns_->currentRow();
  ColumnOrder order{};
  for (int i = 0; i < kLapColumnCount; ++i)
    order[static_cast<std::size_t>(i)] = columns_->item(i)->data(Qt::UserRole).toInt();
  const int to = MoveColumn(order, from, delta);
  if (to == from) return;
  QListWidgetItem* item = columns_->takeItem(from);
  columns_->insertItem(to, item);
  columns_->setCurrentRow(to);
  columns_->setFocus();
  UpdateMoveButtons();
}

// digitTab_ is set first, so a later store goes to the tab now shown. The enabled state then
// follows the loaded on flag.
void CZizOza::LoadDigitTab(int tab) {
  digitTab_ = tab;
  const DigitImageChoice& choice = page_.digitImages[static_cast<std::size_t>(tab)];
  digitOn_->setChecked(choice.on);
  digitFile_->setText(ToQString(choice.file));
  digitColor_->SetColor(choice.backColor);
  UpdateDigitControls();
}

// The file name is trimmed before it is kept.
void CZizOza::StoreDigitTab(int tab) {
  DigitImageChoice& choice = page_.digitImages[static_cast<std::size_t>(tab)];
  choice.on = digitOn_->isChecked();
  choice.file = digitFile_->text().trimmed().toStdString();
  choice.backColor = digitColor_->Color();
}

// When the image box is unchecked, only the box itself stays enabled.
void CZizOza::UpdateDigitControls() {
  const bool on = digitOn_->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{digitFile_, digitBrowse_, digitColor_, digitAuto_, digitTest_}) {
    w->setEnabled(on);
  }
}

// The preselected filter follows the current file's suffix, ignoring case: "X.JPE" selects JPEG,
// and an unknown or missing suffix selects the bitmap filter. Qt's own dialog is used, not the
// platform one. Cancel gives an empty path and keeps the field as it was.
void CZizOza::Browse() {
  const QString current = digitFile_->text().trimmed();
  const QString suffix = QFileInfo(current).suffix().toLower();
  const QStringList filters{QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)"), QStringLiteral("GIF(*.gif)"),
                            QStringLiteral("JPEG(*.jpg *.jpeg *.jpe)"), QStringLiteral("PNG(*.png)")};
  QString selected = filters[0];
  if (suffix == QStringLiteral("gif")) selected = filters[1];
  if (suffix == QStringLiteral("jpg") || suffix == QStringLiteral("jpeg") || suffix == QStringLiteral("jpe")) {
    selected = filters[2];
  }
  if (suffix == QStringLiteral("png")) selected = filters[3];
  const QString path = QFileDialog::getOpenFileName(this, QString(), current, filters.join(QStringLiteral(";;")),
                                                    &selected, QFileDialog::DontUseNativeDialog);
  if (!path.isEmpty()) digitFile_->setText(path);
}

// The image must load and measure exactly kDigitStripWidth by kDigitStripHeight. The colour of its
// top-right pixel (x = width − 1, y = 0) then becomes the background colour. On failure a message
// is shown and focus returns to the field, its text selected when the file was at fault.
void CZizOza::TakeBackgroundFromImage() {
  const QString caption = QStringLiteral("背景色の取得");
  const QString path = digitFile_->text().trimmed();
  if (path.isEmpty()) {
    QMessageBox::critical(this, caption, QStringLiteral("画像ファイルを指定してください"));
    digitFile_->setFocus();
    return;
  }
  const QImage image(path);
  QString error;
  if (image.isNull()) {
    error = QStringLiteral("画像ファイルではありません");
  } else if (image.width() != kDigitStripWidth || image.height() != kDigitStripHeight) {
    error = QStringLiteral("高さ22、幅168の画像ファイルを指定してください");
  }
  if (!error.isEmpty()) {
    QMessageBox::critical(this, caption, error);
    digitFile_->selectAll();
    digitFile_->setFocus();
    return;
  }
  digitColor_->SetColor(ColorRefOf(image.pixelColor(kDigitStripWidth - 1, 0)));
}

// Shows the current, unsaved file and colour in a modal dialog; nothing is stored.
void CZizOza::ShowDigitTest() {
  CTestBitmap test(digitFile_->text().trimmed(), digitColor_->Color(), this);
  test.exec();
}

// This is not const because the open tab's controls are first stored into page_; without that,
// edits on that tab would be lost. Columns are read back in list order.
MeasurePage CZizOza::Values() {
  StoreDigitTab(digitTab_);
  MeasurePage page = page_;
  for (int i = 0; i < kLapColumnCount; ++i) {
    page.columnAt[static_cast<std::size_t>(i)] = columns_->item(i)->data(Qt::UserRole).toInt();
  }
  page.clockPrecision = clockPrecision_->currentIndex();
  page.lapPrecision = lapPrecision_->currentIndex();
  page.lapName = lapName_->text().toStdString();
  page.serialAfter = serialAfter_->isChecked();
  page.charColor = charColor_->Color();
  page.excludeMaxMin = excludeMaxMin_->isChecked();
  page.beep = beep_->isChecked();
  page.historyCount = history_->value();
  return page;
}

std::vector<OptionsNotice> CZizOza::Apply(AppSettings& settings) { return Values().Apply(settings); }

// ---- その他 ----

CProMouse::CProMouse(const AppSettings& settings, const QString& hotkeysUnavailable, QWidget* parent)
    : QWidget(parent) {
  // This page keeps no page struct; Values builds one from the controls alone.
  const OtherPage page = OtherPage::FromSettings(settings);
  auto* layout = new QVBoxLayout(this);
  rightDouble_ = AddCheck(layout, QStringLiteral("右ダブルクリックを無視する"), page.ignoreRightDoubleClick);
  wholeDisplay_ = AddCheck(layout, QStringLiteral("ラップを全画面表示する"), page.lapFullScreen);

  auto* groups = new QHBoxLayout;
  // Builds one group of key fields, each with a clear button; the arrays are chosen by group. A
  // field's change runs OnEntry for its group and index, and the clear button sets its key to 0.
  const auto addGroup = [&](const QString& title, KeyGroup group, const KeyFields& values) {
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    auto& fields = group == KeyGroup::Shortcut ? shortcutFields_ : hotkeyFields_;
    auto& clears = group == KeyGroup::Shortcut ? shortcutClear_ : hotkeyClear_;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const int row = static_cast<int>(i);
      grid->addWidget(new QLabel(QString::fromUtf8(kKeyLabels[i])), row, 0);
      // The Windows keys can be part of a hotkey, not of a shortcut.
      fields[i] = new CHotKeyExCtrl(group == KeyGroup::Hotkey);
      fields[i]->SetKey(values[i]);
      grid->addWidget(fields[i], row, 1);
      clears[i] = new QPushButton(QStringLiteral("クリア"));
      grid->addWidget(clears[i], row, 2);
      // group and i are captured by value, so each handler refers to its own field.
      connect(fields[i], &CHotKeyExCtrl::Changed, this, [this, group, i] { OnEntry(group, i); });
      connect(clears[i], &QPushButton::clicked, this, [field = fields[i]] { field->SetKey(0); });
    }
    groups->addWidget(box);
  };
  addGroup(QStringLiteral("ショートカットキー（アクティブ時）"), KeyGroup::Shortcut, page.shortcuts);
  addGroup(QStringLiteral("ホットキー（非アクティブ時）"), KeyGroup::Hotkey, page.hotkeys);
  layout->addLayout(groups);
  layout->addWidget(new QLabel(QStringLiteral("※スタートと一時停止のみ同一キーを割り当てることができます")));
  // The reason text is shown below the groups, word-wrapped, only when one is given.
  if (!hotkeysUnavailable.isEmpty()) {
    auto* why = new QLabel(hotkeysUnavailable);
    why->setObjectName(QStringLiteral("hotkeysUnavailable"));
    why->setWordWrap(true);
    layout->addWidget(why);
  }
  layout->addStretch();
}

// at() checks the index against the field array.
CHotKeyExCtrl* CProMouse::Field(KeyGroup group, std::size_t index) const {
  return (group == KeyGroup::Shortcut ? shortcutFields_ : hotkeyFields_).at(index);
}

QPushButton* CProMouse::ClearButton(KeyGroup group, std::size_t index) const {
  return (group == KeyGroup::Shortcut ? shortcutClear_ : hotkeyClear_).at(index);
}

// Reads every field of the group and passes the values, the index and the new key to
// ApplyKeyEntry. That call may change other entries, and only the fields whose indices it returns
// are rewritten.
void CProMouse::OnEntry(KeyGroup group, std::size_t index) {
  const auto& fields = group == KeyGroup::Shortcut ? shortcutFields_ : hotkeyFields_;
  KeyFields values{};
  for (std::size_t i = 0; i < fields.size(); ++i) values[i] = fields[i]->Assignment();
  const std::int32_t entered = values[index];
  for (std::size_t changed : ApplyKeyEntry(group, values, index, entered)) fields[changed]->SetKey(values[changed]);
}

OtherPage CProMouse::Values() const {
  OtherPage page;
  page.ignoreRightDoubleClick = rightDouble_->isChecked();
  page.lapFullScreen = wholeDisplay_->isChecked();
  // Eight fields per group, read in stored order.
  for (std::size_t i = 0; i < 8; ++i) {
    page.shortcuts[i] = shortcutFields_[i]->Assignment();
    page.hotkeys[i] = hotkeyFields_[i]->Assignment();
  }
  return page;
}

std::vector<OptionsNotice> CProMouse::Apply(AppSettings& settings) { return Values().Apply(settings); }

// ---- 印刷 ----

CDistanceSpin::CDistanceSpin(QWidget* parent) : QSpinBox(parent) {
  // Any five digits: OK tells what is beyond the range.
  setRange(0, 99999);
}

// Typing allows up to 99999, but arrow and wheel steps stay within 0 to kPrintDistanceMax because
// the value is clamped before the step. With a maximum M, one step up from 99999 gives M and one
// step down gives M − 1. selectAll leaves the text ready to be typed over.
void CDistanceSpin::stepBy(int steps) {
  setValue(std::clamp(std::clamp(value(), 0, kPrintDistanceMax) + steps, 0, kPrintDistanceMax));
  selectAll();
}

// Up is enabled only below the maximum and down only above 0. A typed value above the maximum
// enables only down.
QAbstractSpinBox::StepEnabled CDistanceSpin::stepEnabled() const {
  StepEnabled enabled = StepNone;
  if (value() > 0) enabled |= StepDownEnabled;
  if (value() < kPrintDistanceMax) enabled |= StepUpEnabled;
  return enabled;
}

// distances_ is filled from the labels by index: 0 to 3 in the margins group, 4 to 8 in the
// line-gap group, and 9 alone below them. Indices up to 9 are used, so both need ten entries.
CProPrint::CProPrint(const AppSettings& settings, QWidget* parent) : QWidget(parent) {
  const std::span<const std::string_view> labels = PrintDistanceLabels();
  const auto addDistances = [&](QGridLayout* grid, std::size_t first, std::size_t count) {
    for (std::size_t i = first; i < first + count; ++i) {
      const int row = static_cast<int>(i - first);
      auto* label = new QLabel(ToQString(labels[i]));
      distances_[i] = new CDistanceSpin;
      // The buddy lets the label's mnemonic, if it has one, focus the spin box.
      label->setBuddy(distances_[i]);
      grid->addWidget(label, row, 0);
      grid->addWidget(distances_[i], row, 1);
    }
    grid->setColumnStretch(2, 1);
  };
  auto* layout = new QVBoxLayout(this);
  auto* margins = new QGroupBox(QStringLiteral("余白"));
  addDistances(new QGridLayout(margins), 0, 4);
  layout->addWidget(margins);
  auto* gaps = new QGroupBox(QStringLiteral("行間"));
  addDistances(new QGridLayout(gaps), 4, 5);
  layout->addWidget(gaps);
  auto* columnGap = new QGridLayout;
  addDistances(columnGap, 9, 1);
  layout->addLayout(columnGap);
  auto* defaultsRow = new QHBoxLayout;
  defaults_ = new QPushButton(QStringLiteral("すべてデフォルト"));
  defaultsRow->addWidget(defaults_);
  defaultsRow->addStretch();
  layout->addLayout(defaultsRow);
  layout->addStretch();

  Show(PrintOptionsPage::FromSettings(settings));
  // The defaults only refill the controls; the settings change only when Apply runs.
  connect(defaults_, &QPushButton::clicked, this, [this] { Show(PrintOptionsPage::Defaults()); });
}

void CProPrint::Show(const PrintOptionsPage& page) {
  for (std::size_t i = 0; i < distances_.size(); ++i) distances_[i]->setValue(page.distances[i]);
}

PrintOptionsPage CProPrint::Values() const {
  PrintOptionsPage page;
  for (std::size_t i = 0; i < distances_.size(); ++i) page.distances[i] = distances_[i]->value();
  return page;
}

// Returns the first spin box in index order whose value is above kPrintDistanceMax, with the
// application title and the range text. The sheet can then refuse OK and point at that box.
// nullopt when all are in range.
std::optional<OptionsRefusal> CProPrint::Check() {
  for (CDistanceSpin* distance : distances_) {
    if (distance->value() > kPrintDistanceMax) {
      return OptionsRefusal{ToQString(LoadText(kTextAppTitle)), ToQString(PrintDistanceRangeText()), distance};
    }
  }
  return std::nullopt;
}

std::vector<OptionsNotice> CProPrint::Apply(AppSettings& settings) { return Values().Apply(settings); }

// ---- グラフ ----

CProGraph::CProGraph(const AppSettings& settings, QWidget* parent) : QWidget(parent) {
  const std::span<const std::string_view> labels = GraphColorLabels();
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Two columns of four swatches.
  for (std::size_t i = 0; i < swatches_.size(); ++i) {
    // Swatch i goes to row i mod 4, with its label in column (i / 4) × 2 and its button beside it:
    // swatch 5 lands in row 1, columns 2 and 3.
    const int row = static_cast<int>(i % 4);
    const int column = static_cast<int>(i / 4) * 2;
    swatches_[i] = new CColorBtn;
    swatches_[i]->setAccessibleName(ToQString(labels[i]));
    grid->addWidget(new QLabel(ToQString(labels[i])), row, column);
    grid->addWidget(swatches_[i], row, column + 1);
  }
  // The stretch column keeps the swatches packed to the left.
  grid->setColumnStretch(4, 1);
  layout->addLayout(grid);
  auto* defaultsRow = new QHBoxLayout;
  defaults_ = new QPushButton(QStringLiteral("デフォルト"));
  defaultsRow->addWidget(defaults_);
  defaultsRow->addStretch();
  layout->addLayout(defaultsRow);
  layout->addStretch();

  Show(GraphOptionsPage::FromSettings(settings));
  connect(defaults_, &QPushButton::clicked, this, [this] { Show(GraphOptionsPage::Defaults()); });
}

// SetColor emits nothing, so showing the defaults raises no ColorChosen.
void CProGraph::Show(const GraphOptionsPage& page) {
  for (std::size_t i = 0; i < swatches_.size(); ++i) swatches_[i]->SetColor(page.colors[i]);
}

GraphOptionsPage CProGraph::Values() const {
  GraphOptionsPage page;
  for (std::size_t i = 0; i < swatches_.size(); ++i) page.colors[i] = swatches_[i]->Color();
  return page;
}

std::vector<OptionsNotice> CProGraph::Apply(AppSettings& settings) { return Values().Apply(settings); }

// ---- 保存 ----

CProSave::CProSave(const AppSettings& settings, QWidget* parent) : QWidget(parent) {
  const SaveOptionsPage page = SaveOptionsPage::FromSettings(settings);
  // Columns 1 to kSaveColumnCount are listed by name, so the combo index is the column minus one;
  // Values adds the one back.
  const auto columnList = [](std::int32_t selected) {
    auto* combo = new QComboBox;
    for (std::int32_t column = 1; column <= kSaveColumnCount; ++column) {
      combo->addItem(QString::fromStdString(ColumnName(column)));
    }
    combo->setCurrentIndex(selected - 1);
    return combo;
  };
  // Row fields take free text, capped at kSaveRowTextLength characters; only
  // SaveOptionsPage::Check judges their content.
  const auto rowEdit = [](const std::string& text) {
    auto* edit = new QLineEdit(QString::fromStdString(text));
    edit->setMaxLength(static_cast<int>(kSaveRowTextLength));
    return edit;
  };
  auto* layout = new QVBoxLayout(this);
  line_ = AddCheck(layout, QStringLiteral("罫線を引く"), page.line);
  title_ = AddCheck(layout, QStringLiteral("タイトル"), page.title);
  auto* cells = new QGridLayout;
  titleColumn_ = columnList(page.titleColumn);
  titleRow_ = rowEdit(page.titleRow);
  cells->addWidget(new QLabel(QStringLiteral("出力先セル")), 0, 0);
  cells->addWidget(titleColumn_, 0, 1);
  cells->addWidget(titleRow_, 0, 2);
  dataColumn_ = columnList(page.dataColumn);
  dataRow_ = rowEdit(page.dataRow);
  cells->addWidget(new QLabel(QStringLiteral("データ出力先セル")), 1, 0);
  cells->addWidget(dataColumn_, 1, 1);
  cells->addWidget(dataRow_, 1, 2);
  cells->setColumnStretch(3, 1);
  layout->addLayout(cells);
  message_ = AddCheck(layout, QStringLiteral("保存後、ファイルを開くか確認する"), page.message);
  layout->addStretch();

  // The title cell controls follow the title box, at first and on each toggle; Values still reads
  // them while they are disabled.
  const auto enableTitle = [this](bool on) {
    titleColumn_->setEnabled(on);
    titleRow_->setEnabled(on);
  };
  enableTitle(page.title);
  connect(title_, &QCheckBox::toggled, this, enableTitle);
}

SaveOptionsPage CProSave::Values() const {
  SaveOptionsPage page;
  page.line = line_->isChecked();
  page.title = title_->isChecked();
  page.message = message_->isChecked();
  page.titleColumn = titleColumn_->currentIndex() + 1;
  page.dataColumn = dataColumn_->currentIndex() + 1;
  page.titleRow = titleRow_->text().toStdString();
  page.dataRow = dataRow_->text().toStdString();
  return page;
}

// The page struct built from the controls decides. A refusal is titled with the save page's name
// and points at the title row field for Field::TitleRow, and at the data row field for any other
// field.
std::optional<OptionsRefusal> CProSave::Check() {
  const std::optional<SaveOptionsPage::Refusal> refusal = Values().Check();
  if (!refusal) return std::nullopt;
  return OptionsRefusal{QStringLiteral("保存"), ToQString(refusal->text),
                        refusal->field == SaveOptionsPage::Field::TitleRow ? titleRow_ : dataRow_};
}

std::vector<OptionsNotice> CProSave::Apply(AppSettings& settings) { return Values().Apply(settings); }

}  // namespace kronlet
