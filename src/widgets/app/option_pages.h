#pragma once
// The pages 全般, 計測 and その他 of the options sheet, each over the plain values of its page.

#include <QPushButton>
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
class QSpinBox;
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

 private:
  void Move(int delta);
  void UpdateMoveButtons();
  void LoadDigitTab(int tab);
  void StoreDigitTab(int tab);
  void UpdateDigitControls();
  void Browse();
  void TakeBackgroundFromImage();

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

}  // namespace kronlet
