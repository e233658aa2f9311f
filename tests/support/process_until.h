#pragma once
// Lets the timing threads' work run on the test's thread until a condition holds.

#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <thread>

namespace kronlet::test_support {

template <typename Done>
void ProcessUntil(Done done) {
  for (int i = 0; i < 3000 && !done(); ++i) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(done());
}

}  // namespace kronlet::test_support
