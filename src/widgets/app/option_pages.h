#pragma once
// The pages of the options sheet, each over the plain values of its page.

#include <QPushButton>
#include <QSpinBox>
#include <array>
#include <cstdint>

#include "core/app/options_pages.h"
#include "widgets/app/options_sheet.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabBar;

namespace kronlet {

class CHotKeyExCtrl;

// A colour swatch: a button filled with its colour that opens the colour dialog on a click.
class CColorBtn final : public QPushButton {
  Q_OBJECT

 public:
  explicit CColorBtn(QWidget* parent = nullptr);
  std::int32_t Color() const { return color_; }  // 0x00BBGGRR
  void SetColor(std::int32_t color);

 Q_SIGNALS:
  void ColorChosen();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::int32_t color_ = 0;
};

// Page 全般 (dialog 137).
class CProGeneral final : public QWidget, public IOptionsPage {
  Q_OBJECT

 public:
  explicit CProGeneral(const AppSettings& settings, QWidget* parent = nullptr);
  int Number() const override { return 137; }
  QString Title() const override { return QStringLiteral("全般"); }
  QWidget* Widget() override { return this; }
  std::vector<OptionsNotice> Apply(AppSettings& settings) override;

  GeneralPage Values() const;
  QCheckBox* StartCreate() const { return startCreate_; }
  QCheckBox* StartMax() const { return startMax_; }

 private:
  void ChooseFont();
  void ShowFont();

  GeneralPage page_;
  QCheckBox* startCreate_;
  QCheckBox* startMax_;
  QCheckBox* autoStart_;
  QCheckBox* startClear_;
  QCheckBox* check_;
  QCheckBox* clearDelete_;
  QCheckBox* endConfirm_;
  QComboBox* doubleClick_;
  QCheckBox* menuStyle_;
  QCheckBox* tabTop_;
  QCheckBox* tabFlat_;
  QPushButton* fontButton_;
  QCheckBox* gridLine_;
};

// Page 計測 (dialog 138).
class CZizOza final : public QWidget, public IOptionsPage {
  Q_OBJECT

 public:
  explicit CZizOza(const AppSettings& settings, QWidget* parent = nullptr);
  int Number() const override { return 138; }
  QString Title() const override { return QStringLiteral("計測"); }
  QWidget* Widget() override { return this; }
  std::vector<OptionsNotice> Apply(AppSettings& settings) override;

  MeasurePage Values();
  QListWidget* Columns() const { return columns_; }
  QPushButton* UpButton() const { return up_; }
  QPushButton* DownButton() const { return down_; }
  QLineEdit* LapName() const { return lapName_; }
  QTabBar* DigitTabs() const { return digitTabs_; }
  QLineEdit* DigitFile() const { return digitFile_; }
  QPushButton* DigitTestButton() const { return digitTest_; }

 private:
  void Move(int delta);
  void UpdateMoveButtons();
  void LoadDigitTab(int tab);
  void StoreDigitTab(int tab);
  void UpdateDigitControls();
  void Browse();
  void TakeBackgroundFromImage();
  void ShowDigitTest();

  MeasurePage page_;
  int digitTab_ = 0;
  QListWidget* columns_;
  QPushButton* up_;
  QPushButton* down_;
  QComboBox* clockPrecision_;
  QComboBox* lapPrecision_;
  QLineEdit* lapName_;
  QRadioButton* serialBefore_;
  QRadioButton* serialAfter_;
  CColorBtn* charColor_;
  QTabBar* digitTabs_;
  QCheckBox* digitOn_;
  QLineEdit* digitFile_;
  QPushButton* digitBrowse_;
  CColorBtn* digitColor_;
  QPushButton* digitAuto_;
  QPushButton* digitTest_;
  QCheckBox* excludeMaxMin_;
  QCheckBox* beep_;
  QSpinBox* history_;
};

// Page その他 (dialog 174): the shortcut keys and the global hotkeys.
class CProMouse final : public QWidget, public IOptionsPage {
  Q_OBJECT

 public:
  // `hotkeysUnavailable`: the sentence shown when global hotkeys cannot work here; empty if they can.
  CProMouse(const AppSettings& settings, const QString& hotkeysUnavailable, QWidget* parent = nullptr);
  int Number() const override { return 174; }
  QString Title() const override { return QStringLiteral("その他"); }
  QWidget* Widget() override { return this; }
  std::vector<OptionsNotice> Apply(AppSettings& settings) override;

  OtherPage Values() const;
  CHotKeyExCtrl* Field(KeyGroup group, std::size_t index) const;
  QPushButton* ClearButton(KeyGroup group, std::size_t index) const;

 private:
  void OnEntry(KeyGroup group, std::size_t index);

  QCheckBox* rightDouble_;
  QCheckBox* wholeDisplay_;
  std::array<CHotKeyExCtrl*, 8> shortcutFields_{};
  std::array<CHotKeyExCtrl*, 8> hotkeyFields_{};
  std::array<QPushButton*, 8> shortcutClear_{};
  std::array<QPushButton*, 8> hotkeyClear_{};
};

// A distance of page 印刷. The arrows stay within 0 to 32767; five digits can be typed, so that a
// value beyond the range reaches OK and is refused with a message instead of a lost keystroke.
class CDistanceSpin final : public QSpinBox {
  Q_OBJECT

 public:
  explicit CDistanceSpin(QWidget* parent = nullptr);
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
};

// Page 印刷 (dialog 147): the page layout of printing in 0.1 mm.
class CProPrint final : public QWidget, public IOptionsPage {
  Q_OBJECT

 public:
  explicit CProPrint(const AppSettings& settings, QWidget* parent = nullptr);
  int Number() const override { return 147; }
  QString Title() const override { return QStringLiteral("印刷"); }
  QWidget* Widget() override { return this; }
  std::optional<OptionsRefusal> Check() override;
  std::vector<OptionsNotice> Apply(AppSettings& settings) override;

  PrintOptionsPage Values() const;
  // In the order of PrintOptionsPage::distances.
  CDistanceSpin* Distance(std::size_t index) const { return distances_.at(index); }
  QPushButton* DefaultsButton() const { return defaults_; }

 private:
  void Show(const PrintOptionsPage& page);

  std::array<CDistanceSpin*, 10> distances_{};
  QPushButton* defaults_;
};

// Page グラフ (dialog 154): the graph windows' colours.
class CProGraph final : public QWidget, public IOptionsPage {
  Q_OBJECT

 public:
  explicit CProGraph(const AppSettings& settings, QWidget* parent = nullptr);
  int Number() const override { return 154; }
  QString Title() const override { return QStringLiteral("グラフ"); }
  QWidget* Widget() override { return this; }
  std::vector<OptionsNotice> Apply(AppSettings& settings) override;

  GraphOptionsPage Values() const;
  // In the order of GraphOptionsPage::colors.
  CColorBtn* Swatch(std::size_t index) const { return swatches_.at(index); }
  QPushButton* DefaultsButton() const { return defaults_; }

 private:
  void Show(const GraphOptionsPage& page);

  std::array<CColorBtn*, 8> swatches_{};
  QPushButton* defaults_;
};

// Page 保存 (dialog 177): where a workbook puts the title and the lap list.
class CProSave final : public QWidget, public IOptionsPage {
  Q_OBJECT

 public:
  explicit CProSave(const AppSettings& settings, QWidget* parent = nullptr);
  int Number() const override { return 177; }
  QString Title() const override { return QStringLiteral("保存"); }
  QWidget* Widget() override { return this; }
  std::optional<OptionsRefusal> Check() override;
  std::vector<OptionsNotice> Apply(AppSettings& settings) override;

  SaveOptionsPage Values() const;
  QCheckBox* Lines() const { return line_; }
  QCheckBox* TitleBox() const { return title_; }
  QCheckBox* Message() const { return message_; }
  QComboBox* TitleColumn() const { return titleColumn_; }
  QLineEdit* TitleRow() const { return titleRow_; }
  QComboBox* DataColumn() const { return dataColumn_; }
  QLineEdit* DataRow() const { return dataRow_; }

 private:
  QCheckBox* line_;
  QCheckBox* title_;
  QComboBox* titleColumn_;
  QLineEdit* titleRow_;
  QComboBox* dataColumn_;
  QLineEdit* dataRow_;
  QCheckBox* message_;
};

}  // namespace kronlet
