// Answering the modal windows a command opens, one scripted answer each, and noting what each
// window showed.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QTimer>
#include <functional>
#include <vector>

namespace kronlet::test_support {

using Answer = std::function<void(QWidget&)>;

// What a modal window showed when it was answered.
struct SeenModal {
  QString kind;  // "file", "print", "message" or "other"
  QString title;
  QString text;  // a message's text, or a file dialog's folder
  QString file;  // the name a file dialog proposed
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs `act`, giving each modal window that opens meanwhile the next answer and noting it in `seen`.
// A window beyond the answers is a failure and is closed, so that no test waits on it. Progress
// windows are left to their work.
inline void AnswerModals(std::vector<Answer> answers, const std::function<void()>& act, std::vector<SeenModal>& seen) {
  std::vector<QPointer<QWidget>> answered;
  std::size_t next = 0;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || qobject_cast<QProgressDialog*>(modal) != nullptr) return;
    for (const QPointer<QWidget>& w : answered) {
      if (w == modal) return;
    }
    answered.emplace_back(modal);
    SeenModal shown;
    shown.title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      shown.kind = QStringLiteral("message");
      shown.text = box->text();
      shown.icon = box->icon();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      shown.kind = QStringLiteral("file");
      shown.text = dialog->directory().absolutePath();
      shown.file = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    } else if (qobject_cast<QPrintDialog*>(modal) != nullptr) {
      shown.kind = QStringLiteral("print");
    } else {
      shown.kind = QStringLiteral("other");
    }
    seen.push_back(shown);
    // Answered once this timer event is over: an answer may open the next modal window.
    const QPointer<QWidget> target(modal);
    if (next < answers.size()) {
      QTimer::singleShot(0, [target, answer = answers[next++]] {
        if (target) answer(*target);
      });
    } else {
      ADD_FAILURE() << "an unexpected window: " << shown.title.toStdString() << " " << shown.text.toStdString();
      QTimer::singleShot(0, [target] {
        if (target) target->close();
      });
    }
  });
  poll.start();
  act();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_EQ(next, answers.size()) << "answers left unused";
}

// Clicks the dialog's enabled button of `role`.
inline void Press(QWidget& dialog, QDialogButtonBox::ButtonRole role) {
  auto* box = dialog.findChild<QDialogButtonBox*>();
  ASSERT_NE(box, nullptr);
  for (QAbstractButton* button : box->buttons()) {
    if (box->buttonRole(button) == role) {
      ASSERT_TRUE(button->isEnabled());
      button->click();
      return;
    }
  }
  ADD_FAILURE() << "no button of role " << role;
}

// A file dialog answered with a name typed into its name box (relative to its folder or absolute).
inline Answer TypeFile(const QString& name) {
  return [name](QWidget& w) {
    w.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
    Press(w, QDialogButtonBox::AcceptRole);
  };
}

inline Answer Cancel() {
  return [](QWidget& w) { Press(w, QDialogButtonBox::RejectRole); };
}

// A message box answered with one of its standard buttons.
inline Answer Button(QMessageBox::StandardButton which) {
  return [which](QWidget& w) { static_cast<QMessageBox&>(w).button(which)->click(); };
}

}  // namespace kronlet::test_support
