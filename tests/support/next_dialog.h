#pragma once
// Answers the next modal dialog the program opens: once the dialog's own event loop runs, the
// answer gets the active modal window. Opened() tells whether one came; an answer never given dies
// with the helper.

#include <gtest/gtest.h>

#include <QApplication>
#include <QObject>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace kronlet::test_support {

class NextDialog {
 public:
  void Answer(std::function<void(QWidget*)> answer) {
    opened_ = false;
    QTimer::singleShot(0, &context_, [this, answer = std::move(answer)] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr) << "no dialog opened";
      opened_ = true;
      answer(dialog);
    });
  }
  // Answers with a click on the dialog's button of this object name.
  void AnswerWith(const char* button) {
    Answer([button](QWidget* dialog) { Click(dialog, button); });
  }
  bool Opened() const { return opened_; }

  static void Click(QWidget* dialog, const char* button) {
    auto* found = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(found, nullptr) << button;
    found->click();
  }

 private:
  QObject context_;
  bool opened_ = false;
};

}  // namespace kronlet::test_support
