// The event dialog driven through its finders' reports, with windows named by a fake description.
#include "widgets/measure/message_hook_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include "core/app/texts.h"
#include "support/modal_answers.h"
#include "widgets/common/qt_text.h"

namespace kronlet {
namespace {

using test_support::AnswerModals;
using test_support::Button;
using test_support::SeenModal;

// Stands in for the window description: the window number as 8 zero-padded hex digits, so 0x10
// gives "[0x00000010] [Xev] w".
QString Describe(TargetWindow w) { return QStringLiteral("[0x%1] [Xev] w").arg(w, 8, 16, QLatin1Char('0')); }

class MessageHookTest : public ::testing::Test {
 protected:
  // The text an edit shows while it holds no target.
  QString Prompt() const { return ToQString(LoadText(kTextDropOnTarget)); }
  // Presses 開始 and answers the warning it shows; the warning's text.
  QString Refused() {
    std::vector<SeenModal> seen;
    // AnswerModals runs accept and presses Ok on the message box it opens; seen collects the boxes
    // shown.
    AnswerModals({Button(QMessageBox::Ok)}, [&] { dialog_.accept(); }, seen);
    return seen.empty() ? QString() : seen[0].text;
  }

  QWidget main_;
  CMessageHook dialog_{&main_, Describe};
};

TEST_F(MessageHookTest, HoverAndDropFillTheTargetsAndTheLists) {
  // The four edits, by index, belong to start, stop, lap and suspend, as Targets and the lists
  // below show.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog_.Edit(i)->text(), Prompt());
  dialog_.OnFinderHover(0x10, 0);
  EXPECT_EQ(dialog_.Edit(0)->text(), Describe(0x10));
  dialog_.OnFinderHover(0, 0);  // back over the dialog
  EXPECT_EQ(dialog_.Edit(0)->text(), Prompt());
  EXPECT_EQ(dialog_.Targets().start, 0u);
  // A drop with window 0 clears that target instead of setting it.
  dialog_.OnFinderDrop(0x10, 0);
  dialog_.OnFinderDrop(0x20, 1);
  dialog_.OnFinderDrop(0, 1);  // Esc while dragging the stop finder
  EXPECT_EQ(dialog_.Targets().start, 0x10u);
  EXPECT_EQ(dialog_.Targets().stop, 0u);

  dialog_.OnFinderHover(0x31, 2);
  EXPECT_EQ(dialog_.Edit(2)->text(), Describe(0x31));
  // For list finders, a drop adds the window to the list and puts the prompt back in the edit.
  dialog_.OnFinderDrop(0x31, 2);
  EXPECT_EQ(dialog_.Edit(2)->text(), Prompt());
  dialog_.OnFinderDrop(0x30, 2);
  dialog_.OnFinderDrop(0x31, 2);  // again: one entry, selected
  dialog_.OnFinderDrop(0, 2);     // Esc: nothing added
  EXPECT_EQ(dialog_.Targets().laps, (std::vector<TargetWindow>{0x30, 0x31}));
  // Index 1 is the dropped-again 0x31, which is selected rather than added twice.
  EXPECT_EQ(dialog_.LapList()->currentIndex(), 1);
  EXPECT_TRUE(dialog_.LapDelete()->isEnabled());

  dialog_.DeleteLapEntry();  // the last of two: the new last is selected
  EXPECT_EQ(dialog_.LapList()->currentIndex(), 0);
  dialog_.DeleteLapEntry();  // the only one: nothing selected, the button off
  EXPECT_EQ(dialog_.LapList()->count(), 0);
  EXPECT_EQ(dialog_.LapList()->currentIndex(), -1);
  EXPECT_FALSE(dialog_.LapDelete()->isEnabled());
  EXPECT_FALSE(dialog_.SuspendDelete()->isEnabled());
}

TEST_F(MessageHookTest, AHundredthEntryIsTheLast) {
  // The count limit is checked before duplicates, so dropping window 1, already listed, still
  // shows the warning.
  for (TargetWindow w = 1; w <= 100; ++w) dialog_.OnFinderDrop(w, 3);
  std::vector<SeenModal> seen;
  AnswerModals({Button(QMessageBox::Ok)}, [&] { dialog_.OnFinderDrop(1, 3); }, seen);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, ToQString(LoadText(kTextTooManyTargets)));
  EXPECT_EQ(dialog_.SuspendList()->count(), 100);
}

TEST_F(MessageHookTest, TheChecksKeepTheDialogOpenAndSelectTheClashingEntries) {
  main_.hide();
  EXPECT_EQ(Refused(), ToQString(LoadText(kTextNoWindowSelected)));
  dialog_.OnFinderDrop(0x30, 2);
  dialog_.OnFinderDrop(0x40, 2);
  dialog_.OnFinderDrop(0x50, 3);
  dialog_.OnFinderDrop(0x40, 3);
  dialog_.LapList()->setCurrentIndex(0);
  // 0x40 is both a lap and a suspend target, so it is selected in each list: index 1 for laps, 0
  // for suspend.
  EXPECT_EQ(Refused(), ToQString(LoadText(kTextSameLapSuspend)));
  EXPECT_EQ(dialog_.LapList()->currentIndex(), 1);
  EXPECT_EQ(dialog_.SuspendList()->currentIndex(), 0);
  EXPECT_NE(dialog_.result(), QDialog::Accepted);
  EXPECT_FALSE(main_.isVisible()) << "the main window stays hidden while the dialog stays open";

  dialog_.DeleteSuspendEntry();  // 0x40 goes
  dialog_.OnFinderDrop(0x30, 0);
  // A start window that is also a lap target is refused.
  EXPECT_EQ(Refused(), ToQString(LoadText(kTextSameStartLap)));
  dialog_.OnFinderDrop(0x50, 0);  // the start may also suspend
  // The stop check sets stopAlsoOnDestroy, while lapAlsoOnDestroy stays false.
  dialog_.StopCheck()->setChecked(true);
  dialog_.accept();
  EXPECT_EQ(dialog_.result(), QDialog::Accepted);
  const EventTargets targets = dialog_.Targets();
  EXPECT_EQ(targets.start, 0x50u);
  EXPECT_TRUE(targets.stopAlsoOnDestroy);
  EXPECT_FALSE(targets.lapAlsoOnDestroy);
}

}  // namespace
}  // namespace kronlet
