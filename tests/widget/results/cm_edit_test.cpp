// The masked edit as a widget: keys, clipboard, mouse and the line edit's own editing all go
// through the mask rules.
#include "widgets/results/cm_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "core/results/lap_correction.h"

namespace kronlet {
namespace {

// Each test gets a window with the edit above a button, so that focus has somewhere to move. The
// edit starts in full-text mode with the mask LapEditMask(0), placeholder '0' and the raw digits
// 00000105123, which the mask shows as 0000:01:05.123.
class CmEditTest : public ::testing::Test {
 protected:
  CmEditTest() : edit_(new CmEdit(&window_)), next_(new QPushButton(QStringLiteral("next"), &window_)) {
    auto* layout = new QVBoxLayout(&window_);
    layout->addWidget(edit_);
    layout->addWidget(next_);
    edit_->SetFullText(true);
    edit_->SetMask(QString::fromStdString(LapEditMask(0)));
    edit_->SetPlaceholder(U'0');
    edit_->SetRawText(QStringLiteral("00000105123"));
    window_.show();
    // With an active window and focus on the edit, keys and focus moves behave as they do for a
    // user, and the first field starts out selected.
    QApplication::setActiveWindow(&window_);
    edit_->setFocus();
    QApplication::processEvents();
  }
  // A point over the boundary before character `position`.
  QPoint PointAt(int position) const {
    for (int x = 0; x < edit_->width(); ++x) {
      const QPoint point(x, edit_->height() / 2);
      if (edit_->cursorPositionAt(point) == position) return point;
    }
    ADD_FAILURE() << "no point for position " << position;
    return {};
  }
  std::pair<int, int> Selection() const {
    // The pair is [start, end), with end taken from the selected text's length; with nothing
    // selected, selectionStart is -1, giving (-1, -1).
    return {edit_->selectionStart(), edit_->selectionStart() + static_cast<int>(edit_->selectedText().size())};
  }

  QWidget window_;
  CmEdit* edit_;
  QPushButton* next_;
};

TEST_F(CmEditTest, KeysFollowTheMask) {
  EXPECT_EQ(edit_->text(), QStringLiteral("0000:01:05.123"));
  EXPECT_EQ(edit_->selectedText(), QStringLiteral("0000"));
  QTest::keyClicks(edit_, QStringLiteral("0001"));
  EXPECT_EQ(edit_->text(), QStringLiteral("0001:01:05.123"));
  EXPECT_EQ(Selection(), std::make_pair(5, 7)) << "on to the minutes";
  QTest::keyClicks(edit_, QStringLiteral("a-"));
  EXPECT_EQ(edit_->text(), QStringLiteral("0001:01:05.123")) << "refused characters change nothing";
  // Backspace puts placeholders back into the selected minutes, so 01 becomes 00 and nothing
  // shifts.
  QTest::keyClick(edit_, Qt::Key_Backspace);
  EXPECT_EQ(edit_->text(), QStringLiteral("0001:00:05.123"));
  QTest::keyClick(edit_, Qt::Key_End);
  EXPECT_EQ(edit_->selectedText(), QStringLiteral("123"));
  // Ctrl+Left steps back one field, from the fraction to the seconds.
  QTest::keyClick(edit_, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(edit_->selectedText(), QStringLiteral("05"));
  QTest::keyClick(edit_, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), std::make_pair(0, 8)) << "Shift+Home extends the selection as a line edit does";
  QTest::keyClick(edit_, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(edit_->text(), QStringLiteral("0001:00:05.123")) << "no undo around the rules";
  EXPECT_EQ(edit_->GetMaskedText(), QStringLiteral("0001:00:05.123"));
}

TEST_F(CmEditTest, EnterReleasedMovesOnAndLeavesAfterTheLastField) {
  QTest::keyClick(edit_, Qt::Key_Return);
  EXPECT_EQ(edit_->selectedText(), QStringLiteral("01"));
  QTest::keyClick(edit_, Qt::Key_End);
  QTest::keyClick(edit_, Qt::Key_Return);
  EXPECT_TRUE(next_->hasFocus()) << "after the last field the next control";
}

// Pasting 12:34:56.789 over all 14 characters keeps only the digits. The nine digits 1 to 9 fill
// the hours, minutes and seconds and the first fraction place, so the last two fraction places
// keep the 23 they held before.
TEST_F(CmEditTest, ClipboardAndStrayEditsKeepTheMask) {
  QApplication::clipboard()->setText(QStringLiteral("12:34:56.789"));
  edit_->setSelection(0, 14);
  QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit_->text(), QStringLiteral("1234:56:78.923")) << "separators skipped, digits in order";
  // After PageDown the minutes field is selected, as the cut text 56 shows.
  QTest::keyClick(edit_, Qt::Key_PageDown);
  QTest::keyClick(edit_, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("56"));
  EXPECT_EQ(edit_->text(), QStringLiteral("1234:00:78.923")) << "cut empties the positions only";
  edit_->insert(QStringLiteral("abc"));
  EXPECT_EQ(edit_->text(), QStringLiteral("1234:00:78.923")) << "the line edit's own insert is put back";
}

// A click on ':' lands on the next input position, a drag is clamped to the field it began in, a
// double click selects the field under the pointer, and no context menu opens.
TEST_F(CmEditTest, MouseStaysOnInputPositionsAndFields) {
  QTest::mouseClick(edit_, Qt::LeftButton, Qt::NoModifier, PointAt(4));
  EXPECT_EQ(edit_->cursorPosition(), 5) << "from ':' on to the minutes";
  EXPECT_FALSE(edit_->hasSelectedText());

  QTest::mousePress(edit_, Qt::LeftButton, Qt::NoModifier, PointAt(2));
  QMouseEvent move(QEvent::MouseMove, PointAt(6), edit_->mapToGlobal(PointAt(6)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(edit_, &move);
  QTest::mouseRelease(edit_, Qt::LeftButton, Qt::NoModifier, PointAt(6));
  EXPECT_EQ(Selection(), std::make_pair(2, 4)) << "a drag over ':' keeps to the field it began in";

  // A double click: the first click places the caret, the second arrives as the double click.
  QTest::mouseClick(edit_, Qt::LeftButton, Qt::NoModifier, PointAt(9));
  QTest::mouseDClick(edit_, Qt::LeftButton, Qt::NoModifier, PointAt(9));
  EXPECT_EQ(Selection(), std::make_pair(8, 10)) << "the field under the pointer";

  QContextMenuEvent menu(QContextMenuEvent::Mouse, PointAt(3), edit_->mapToGlobal(PointAt(3)));
  QApplication::sendEvent(edit_, &menu);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no context menu";
}

}  // namespace
}  // namespace kronlet
