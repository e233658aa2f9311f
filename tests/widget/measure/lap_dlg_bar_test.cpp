/*
 * Checks the lap dialog bar on its own, outside any main window: its displays and switches at
 * start, the auto-save folder chosen through a real folder dialog, the lap count field's filter,
 * the history tools and the layout. Each test gets a fresh bar, built in SetUp from settings with
 * a history capacity of five. The bar's title comes from the fixture's title_ through a provider,
 * so changing title_ changes the names the bar builds next. Modal folder dialogs are answered from
 * a polling timer that is started before the action that opens them. Controls are found by object
 * name, and commands by the number held in an action's data.
 */
#include "widgets/measure/lap_dlg_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "core/app/commands.h"
#include "widgets/measure/digital_display.h"
#include "widgets/measure/history_combo_box.h"

namespace kronlet {
namespace {

// settings_ and title_ are declared before bar_, so they are destroyed after it, and dir_ is
// destroyed first of all.
class LapDlgBarTest : public ::testing::Test {
 protected:
  // The history capacity is set before the bar is built; StartsWithDisplaysAtZeroAndEverythingOff
  // reads it back as five. Calling SetUp again, as the folder-naming test does, assigns a new bar
  // to bar_, which destroys the previous bar with its children.
  void SetUp() override {
    settings_.lap.history = 5;
    bar_ = std::make_unique<CLapDlgBar2>(settings_, LoadDigitStrips(settings_), 1);
    // The provider captures this, so the bar reads title_ at the moment it needs a name; the
    // folder-button test changes title_ part way through and sees the new name in the path.
    bar_->SetTitleProvider([this] { return title_; });
    bar_->show();
    // Waiting until the bar is exposed means it is mapped before a test grabs its pixels, reads
    // geometry or opens a modal dialog over it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar_.get()));
  }

  template <typename T>
  T* Child(const char* name) const {
    // findChild searches all descendants and returns the first match by type and object name; a
    // miss is reported with the name while the test goes on.
    T* child = bar_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QCheckBox* AutoSaveSwitch() const { return Child<QCheckBox>("autoSaveSwitch"); }
  QLineEdit* PathDisplay() const { return Child<QLineEdit>("autoSavePath"); }
  QLineEdit* LapCount() const { return Child<QLineEdit>("lapCount"); }
  CHistoryComboBox* HistoryBox() const { return Child<CHistoryComboBox>("historyBox"); }

  // Only actions added to the bar itself are searched, and each is matched by comparing the
  // integer in its data with CommandNumber.
  QAction* Command(CommandId command) const {
    for (QAction* action : bar_->actions())
      if (action->data().toInt() == CommandNumber(command)) return action;
    ADD_FAILURE() << "no command " << command;
    return nullptr;
  }
  // A tool button is matched by pointer identity between its default action and the action Command
  // finds, so a missing command is reported once by Command and again here.
  QToolButton* ButtonOf(CommandId command) const {
    for (QToolButton* button : bar_->findChildren<QToolButton*>())
      if (button->defaultAction() == Command(command)) return button;
    ADD_FAILURE() << "no button for " << command;
    return nullptr;
  }

  // Runs `act`, answering the folder dialog it opens with `answer`; returns how many dialogs
  // opened. The dialog is found the way a user sees it: as the active modal window.
  int WithFolderDialog(const std::function<void(QFileDialog&)>& answer,
                       const std::function<void()>& act) {
    // opened counts each poll that saw a visible folder dialog; because answer closes that dialog,
    // one dialog counts once.
    int opened = 0;
    QTimer poll;
    poll.setInterval(5);
    // The lambda refers to locals of this function; poll stops firing when it is destroyed on
    // return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      // The poll fires while act is still blocked in the dialog's modal loop, which is why the
      // dialog is looked up as the active modal widget and not as a child of the bar.
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
      ++opened;
      lastDialogTitle_ = dialog->windowTitle();
      // The start directory is read before answer can move the dialog elsewhere with setDirectory.
      lastDialogStart_ = dialog->directory().absolutePath();
      answer(*dialog);
      if (dialog->isVisible()) {  // the answer failed: do not hang on the open dialog
        ADD_FAILURE() << "the folder dialog stayed open";
        dialog->reject();
      }
    });
    poll.start();
    act();
    // A few event passes let the bar handle the dialog's result and any queued updates before the
    // caller checks them.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return opened;
  }
  // The dialog's own buttons, as a user presses them.
  static void Press(QFileDialog& dialog, QDialogButtonBox::ButtonRole role) {
    // The first button with the requested role in the dialog's own QDialogButtonBox is clicked;
    // this relies on the widget-based dialog, since a native platform dialog has no such child.
    for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
      if (dialog.findChild<QDialogButtonBox*>()->buttonRole(button) == role) {
        // An ASSERT in a void helper returns only from Press, not from the test, so the dialog
        // stays open and WithFolderDialog reports it and rejects it.
        ASSERT_TRUE(button->isEnabled());
        button->click();
        return;
      }
    }
    ADD_FAILURE() << "no button of role " << role;
  }
  static void Cancel(QFileDialog& dialog) { Press(dialog, QDialogButtonBox::RejectRole); }
  // Moving the dialog to the folder and then accepting makes the dialog return that folder, as a
  // user's choice would.
  static std::function<void(QFileDialog&)> Choose(const QString& folder) {
    return [folder](QFileDialog& dialog) {
      dialog.setDirectory(folder);
      Press(dialog, QDialogButtonBox::AcceptRole);
    };
  }
  void ClickAutoSave() { AutoSaveSwitch()->click(); }

  AppSettings settings_;
  QString title_ = QStringLiteral("ラップタイム1");
  std::unique_ptr<CLapDlgBar2> bar_;
  QString lastDialogTitle_;
  QString lastDialogStart_;
  // QTemporaryDir creates its folder when the fixture is built and removes it with its contents
  // when the fixture is destroyed.
  QTemporaryDir dir_;
};

TEST_F(LapDlgBarTest, StartsWithDisplaysAtZeroAndEverythingOff) {
  EXPECT_EQ(Child<CDigitalBtn2>("elapsedDisplay")->Text(), QStringLiteral("0000:00:00.00"));
  EXPECT_EQ(Child<CDigitalBtn2>("lapDisplay")->Text(), QStringLiteral("0000:00:00.00"));
  EXPECT_EQ(Child<CDigitalBtn2>("lapDisplay")->Kind(), kDigitalLap);
  EXPECT_FALSE(Child<QCheckBox>("historySwitch")->isChecked());
  EXPECT_FALSE(HistoryBox()->isEnabled());
  EXPECT_EQ(HistoryBox()->Capacity(), 5);
  EXPECT_FALSE(AutoSaveSwitch()->isChecked());
  EXPECT_FALSE(bar_->IsAutoSaveOn());
  EXPECT_FALSE(PathDisplay()->isEnabled());
  EXPECT_TRUE(PathDisplay()->isReadOnly());
  EXPECT_TRUE(PathDisplay()->text().isEmpty());
  // With nothing typed, LapCountText is an empty string, not a zero.
  EXPECT_EQ(bar_->LapCountText(), QString());
  struct Tool {
    CommandId command;
    const char* tooltip;
  };
  for (const Tool t : {Tool{CommandId::ChangeSaveFolder, "保存先の変更"},
                       Tool{CommandId::DeleteHistory, "履歴の削除(Ctrlで全履歴の削除)"},
                       Tool{CommandId::ExcelAllHistory, "全履歴のエクセル保存"},
                       Tool{CommandId::PrintAllHistory, "全履歴の印刷"}}) {
    EXPECT_FALSE(Command(t.command)->isEnabled()) << t.command;
    EXPECT_FALSE(ButtonOf(t.command)->isEnabled()) << t.command;
    EXPECT_EQ(Command(t.command)->toolTip(), QString::fromUtf8(t.tooltip));
  }
}

TEST_F(LapDlgBarTest, DisplayTextsReachTheirDisplays) {
  bar_->SetElapsedText(QStringLiteral("0001:02:03.45"));
  bar_->SetLapText(QStringLiteral("0000:00:09.87"));
  EXPECT_EQ(Child<CDigitalBtn2>("elapsedDisplay")->Text(), QStringLiteral("0001:02:03.45"));
  EXPECT_EQ(Child<CDigitalBtn2>("lapDisplay")->Text(), QStringLiteral("0000:00:09.87"));
}

// Cancelling the dialog that ticking opens also unticks the switch, so auto-save never ends up on
// without a folder; with no folder, NextAutoSavePath gives an empty string.
TEST_F(LapDlgBarTest, CancellingTheFolderDialogLeavesAutoSaveOff) {
  EXPECT_EQ(WithFolderDialog(Cancel, [&] { ClickAutoSave(); }), 1);
  EXPECT_EQ(lastDialogTitle_, QStringLiteral("フォルダを選択して下さい"));
  EXPECT_FALSE(AutoSaveSwitch()->isChecked());
  EXPECT_FALSE(bar_->IsAutoSaveOn());
  EXPECT_FALSE(Command(CommandId::ChangeSaveFolder)->isEnabled());
  EXPECT_FALSE(ButtonOf(CommandId::ChangeSaveFolder)->isEnabled());
  EXPECT_FALSE(PathDisplay()->isEnabled());
  EXPECT_TRUE(PathDisplay()->text().isEmpty());
  EXPECT_EQ(bar_->NextAutoSavePath(), QString());
}

TEST_F(LapDlgBarTest, AChosenFolderNamesTheFilesWithOneSeparator) {
  struct Case {
    QString chosen;
    QString display;
    QString folder;
  };
  // canonicalPath resolves links in the temporary location, so the expected texts match the folder
  // as the bar stores it.
  const QString tmp = QDir(dir_.path()).canonicalPath();
  // Each case holds a chosen folder, the text the path field then shows, and the folder the bar
  // keeps. The root keeps its single slash, so "/" yields "/" plus the title instead of a doubled
  // slash, while any other folder gets exactly one slash appended.
  const Case cases[] = {
      {tmp, tmp + QStringLiteral("/ラップタイム1-[連番].csv"), tmp + QStringLiteral("/")},
      {QStringLiteral("/"), QStringLiteral("/ラップタイム1-[連番].csv"), QStringLiteral("/")},
  };
  for (const Case& c : cases) {
    // SetUp rebuilds the bar so that each case starts with auto-save off; the temporary folder is
    // kept.
    SetUp();
    SCOPED_TRACE(c.chosen.toStdString());
    EXPECT_EQ(WithFolderDialog(Choose(c.chosen), [&] { ClickAutoSave(); }), 1);
    EXPECT_TRUE(AutoSaveSwitch()->isChecked());
    EXPECT_TRUE(bar_->IsAutoSaveOn());
    EXPECT_TRUE(ButtonOf(CommandId::ChangeSaveFolder)->isEnabled());
    EXPECT_TRUE(PathDisplay()->isEnabled());
    EXPECT_EQ(PathDisplay()->text(), c.display);
    EXPECT_EQ(bar_->AutoSaveFolder(), c.folder);
  }
}

// Unticking asks nothing and empties the next path. Ticking again reuses the kept folder without a
// dialog, and NextAutoSavePath then numbers the files from 1 upward, one number per call.
TEST_F(LapDlgBarTest, TickingAgainKeepsTheFolderWithoutAsking) {
  const QString tmp = QDir(dir_.path()).canonicalPath();
  ASSERT_EQ(WithFolderDialog(Choose(tmp), [&] { ClickAutoSave(); }), 1);
  const QString path = PathDisplay()->text();

  // Cancel is passed only so that a dialog that did open would be closed; the count of 0 shows
  // that none opened.
  EXPECT_EQ(WithFolderDialog(Cancel, [&] { ClickAutoSave(); }), 0);  // off
  EXPECT_FALSE(bar_->IsAutoSaveOn());
  EXPECT_FALSE(ButtonOf(CommandId::ChangeSaveFolder)->isEnabled());
  EXPECT_FALSE(PathDisplay()->isEnabled());
  EXPECT_EQ(bar_->NextAutoSavePath(), QString());

  EXPECT_EQ(WithFolderDialog(Cancel, [&] { ClickAutoSave(); }), 0);  // on again
  EXPECT_TRUE(bar_->IsAutoSaveOn());
  EXPECT_TRUE(ButtonOf(CommandId::ChangeSaveFolder)->isEnabled());
  EXPECT_EQ(PathDisplay()->text(), path);
  EXPECT_EQ(bar_->NextAutoSavePath(), tmp + QStringLiteral("/ラップタイム1-1.csv"));
  EXPECT_EQ(bar_->NextAutoSavePath(), tmp + QStringLiteral("/ラップタイム1-2.csv"));
}

// The change-folder button opens its dialog at the current folder. Cancelling keeps that folder;
// choosing another rebuilds the path with the title that is current at that moment.
TEST_F(LapDlgBarTest, TheFolderButtonStartsAtTheFolderAndKeepsItOnCancel) {
  const QString first = QDir(dir_.path()).canonicalPath();
  // mkdir gives a second real folder to move to.
  ASSERT_TRUE(QDir(first).mkdir(QStringLiteral("next")));
  const QString second = first + QStringLiteral("/next");
  ASSERT_EQ(WithFolderDialog(Choose(first), [&] { ClickAutoSave(); }), 1);

  EXPECT_EQ(WithFolderDialog(Cancel, [&] { ButtonOf(CommandId::ChangeSaveFolder)->click(); }), 1);
  EXPECT_EQ(lastDialogStart_, first);
  EXPECT_EQ(bar_->AutoSaveFolder(), first + QStringLiteral("/"));
  EXPECT_TRUE(bar_->IsAutoSaveOn());

  // The new title shows up only when the path is next rebuilt, which happens here when the folder
  // is changed.
  title_ = QStringLiteral("予選");
  EXPECT_EQ(WithFolderDialog(Choose(second), [&] { ButtonOf(CommandId::ChangeSaveFolder)->click(); }), 1);
  EXPECT_EQ(PathDisplay()->text(), second + QStringLiteral("/予選-[連番].csv"));
  EXPECT_TRUE(AutoSaveSwitch()->isChecked());
}

// Before any folder is chosen, RebuildAutoSavePath leaves the path field empty. Afterwards it
// rebuilds both the shown path and the next file name from the name it is given.
TEST_F(LapDlgBarTest, RenamingTheWindowRebuildsThePathOnceAFolderIsChosen) {
  bar_->RebuildAutoSavePath(QStringLiteral("予選"));
  EXPECT_TRUE(PathDisplay()->text().isEmpty());
  ASSERT_EQ(WithFolderDialog(Choose(QStringLiteral("/")), [&] { ClickAutoSave(); }), 1);
  bar_->RebuildAutoSavePath(QStringLiteral("決勝"));
  EXPECT_EQ(PathDisplay()->text(), QStringLiteral("/決勝-[連番].csv"));
  EXPECT_EQ(bar_->NextAutoSavePath(), QStringLiteral("/決勝-1.csv"));
}

// Non-digits are dropped, and the field takes no more digits once it holds four. "1a2-3", the
// full-width four and " .4 5" end as 1234 whether the full-width digit is taken or not: if it is,
// the later 4 and 5 are refused; if not, the 4 fills the fourth place and the 5 is refused.
TEST_F(LapDlgBarTest, TheLapCountTakesAtMostFourDigits) {
  QLineEdit* field = LapCount();
  EXPECT_TRUE(field->alignment() & Qt::AlignRight);
  field->setFocus();
  QTest::keyClicks(field, QStringLiteral("1a2-3"));
  // sendKeyEvent with Key_unknown delivers the text alone, without a key code for it.
  QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("４"), Qt::NoModifier);
  QTest::keyClicks(field, QStringLiteral(" .4 5"));
  EXPECT_EQ(bar_->LapCountText(), QStringLiteral("1234"));
  field->clear();
  QTest::keyClicks(field, QStringLiteral("99999"));
  EXPECT_EQ(bar_->LapCountText(), QStringLiteral("9999"));
  bar_->SetLapCountEnabled(false);
  EXPECT_FALSE(field->isEnabled());
  bar_->SetLapCountEnabled(true);
  EXPECT_TRUE(field->isEnabled());
}

// A button shows its coloured picture when enabled and only greys when disabled.
bool ShowsColour(QToolButton* button) {
  // grab draws the button as it currently looks. Any pixel whose red, green and blue differ counts
  // as colour, so a picture made only of greys, which the tests expect for a disabled button,
  // gives false.
  const QImage shot = button->grab().toImage();
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.red() != c.green() || c.green() != c.blue()) return true;
    }
  return false;
}

// SetHistoryTools switches the box and the three buttons together, but the Excel and print buttons
// follow it only after SetHistoryCommandAvailable has made their commands available.
TEST_F(LapDlgBarTest, HistoryToolsSwitchTheButtonsAndTheBoxTogether) {
  const CommandId commands[] = {CommandId::DeleteHistory, CommandId::ExcelAllHistory, CommandId::PrintAllHistory};
  bar_->SetHistoryCommandAvailable(CommandId::ExcelAllHistory, true);
  bar_->SetHistoryCommandAvailable(CommandId::PrintAllHistory, true);
  for (bool on : {true, false, true}) {
    bar_->SetHistoryTools(on);
    EXPECT_EQ(HistoryBox()->isEnabled(), on);
    for (CommandId command : commands) {
      EXPECT_EQ(ButtonOf(command)->isEnabled(), on) << command;
      EXPECT_EQ(ShowsColour(ButtonOf(command)), on) << command;
    }
  }
  QSignalSpy spy(bar_.get(), &CLapDlgBar2::HistoryCommand);
  for (CommandId command : {CommandId::ExcelAllHistory, CommandId::PrintAllHistory, CommandId::DeleteHistory})
    ButtonOf(command)->click();
  // There are two emissions, not three, and they come in click order; delete is not emitted.
  ASSERT_EQ(spy.count(), 2);
  EXPECT_EQ(spy.at(0).at(0).value<CommandId>(), CommandId::ExcelAllHistory);
  EXPECT_EQ(spy.at(1).at(0).value<CommandId>(), CommandId::PrintAllHistory);
  // The bar deletes history itself; with the box empty the tools go off.
  EXPECT_FALSE(HistoryBox()->isEnabled());
  for (CommandId command : commands) EXPECT_FALSE(ButtonOf(command)->isEnabled()) << command;
}

// A history button whose command cannot run stays grey while the other history tools are on.
TEST_F(LapDlgBarTest, UnavailableHistoryCommandsStayGrey) {
  bar_->SetHistoryCommandAvailable(CommandId::PrintAllHistory, true);
  bar_->SetHistoryTools(true);
  EXPECT_TRUE(ButtonOf(CommandId::DeleteHistory)->isEnabled());
  EXPECT_TRUE(ButtonOf(CommandId::PrintAllHistory)->isEnabled());
  // Excel was never made available, so its button stays disabled even with the tools on.
  EXPECT_FALSE(ButtonOf(CommandId::ExcelAllHistory)->isEnabled());
  bar_->SetHistoryCommandAvailable(CommandId::PrintAllHistory, false);
  EXPECT_FALSE(ButtonOf(CommandId::PrintAllHistory)->isEnabled());
  // Availability affects only its own button; the box still follows SetHistoryTools.
  EXPECT_TRUE(HistoryBox()->isEnabled());
}

// Every control lies inside the bar, apart from the others, and wide enough for its text.
TEST_F(LapDlgBarTest, ControlsNeitherOverlapNorClipTheirTexts) {
  // A small and a large font are both tried, since the size hint and the text widths grow with the
  // font.
  for (int pointSize : {9, 12}) {
    QFont font = bar_->font();
    font.setPointSize(pointSize);
    bar_->setFont(font);
    bar_->resize(bar_->sizeHint());
    SCOPED_TRACE(pointSize);
    // The allowed area is the size hint itself, which the bar was just resized to.
    const QRect area(QPoint(0, 0), bar_->sizeHint());
    QList<QWidget*> controls;
    // Only direct, non-window children count as controls, so every geometry is in the bar's own
    // coordinates.
    for (QWidget* w : bar_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!w->isWindow()) controls.append(w);
    // Requiring at least 14 controls keeps the checks from passing trivially on an empty search.
    ASSERT_GE(controls.size(), 14);
    for (qsizetype i = 0; i < controls.size(); ++i) {
      QWidget* w = controls[i];
      const QString name =
          w->objectName() + QStringLiteral(" ") + QString::fromLatin1(w->metaObject()->className());
      EXPECT_TRUE(area.contains(w->geometry())) << name.toStdString();
      // Each pair is compared once, with j below i.
      for (qsizetype j = 0; j < i; ++j)
        EXPECT_FALSE(w->geometry().intersects(controls[j]->geometry()))
            << name.toStdString() << " / " << controls[j]->objectName().toStdString();
      // Labels and check boxes must be at least as wide as their size hint and at least one font
      // line tall, so that their texts are not cut.
      if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w)) {
        EXPECT_GE(w->width(), w->sizeHint().width()) << name.toStdString();
        EXPECT_GE(w->height(), w->fontMetrics().height()) << name.toStdString();
      }
    }
    for (const char* name : {"elapsedDisplay", "lapDisplay"}) {
      // The digital displays keep their fixed size whatever the font.
      EXPECT_EQ(Child<QWidget>(name)->size(), QSize(kDigitalDisplayWidth, kDigitalDisplayHeight));
    }
  }
}

// The path field is the only control that stretches. Growing the bar keeps every other geometry
// and the path's top-left and height, and moves the path's right edge by the same amount, so its
// right margin stays what it was at the size hint.
TEST_F(LapDlgBarTest, ResizingMovesOnlyThePathsRightEdge) {
  const auto geometries = [&] {
    QList<QRect> list;
    for (QWidget* w : bar_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w != PathDisplay()) list.append(w->geometry());
    return list;
  };
  const QList<QRect> before = geometries();
  const QRect path = PathDisplay()->geometry();
  // A width of 150 over the hint and then 20 over it grows the bar and then shrinks it, and both
  // sizes keep the same right margin.
  for (int extra : {150, 20}) {
    bar_->resize(bar_->sizeHint().width() + extra, bar_->height());
    // processEvents lets any posted layout request run before the geometries are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(geometries(), before);
    EXPECT_EQ(PathDisplay()->geometry().topLeft(), path.topLeft());
    EXPECT_EQ(PathDisplay()->height(), path.height());
    EXPECT_EQ(bar_->width() - 1 - PathDisplay()->geometry().right(),
              bar_->sizeHint().width() - 1 - path.right());
  }
}

}  // namespace
}  // namespace kronlet
