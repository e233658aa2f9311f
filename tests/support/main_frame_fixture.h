#pragma once
// A main window over a settings file in a fresh folder, with the program's own commands, created
// on first use from the settings as the test has set them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "core/app/settings_store.h"
#include "support/process_until.h"
#include "widgets/app/application_commands.h"
#include "widgets/app/main_frame.h"
#include "widgets/measure/child_frame.h"

namespace kronlet::test_support {

class MainFrameFixture : public ::testing::Test {
 protected:
  MainFrameFixture() : store_((dir_.path() + QStringLiteral("/Kronlet.ini")).toStdString()) {}

  CMainFrame& Frame() {
    if (!frame_) {
      frame_ = std::make_unique<CMainFrame>(settings_, store_);
      application_ = std::make_unique<ApplicationCommands>(frame_.get(), settings_);
      frame_->SetApplicationCommands(&application_->Table());
    }
    return *frame_;
  }
  // The main window shown at this size and made the active window.
  CMainFrame& ShownFrame(int width, int height) {
    Frame().resize(width, height);
    frame_->show();
    QApplication::setActiveWindow(frame_.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    return *frame_;
  }
  // The i-th measurement window from the active one down the stacking order.
  CChildFrame2* Child(int i) {
    return static_cast<CChildFrame2*>(Frame().MeasurementWindowsInVisitOrder().at(static_cast<std::size_t>(i)));
  }
  // Waits until the window's run has opened its first row.
  static void AwaitRunRows(CChildFrame2* child) {
    ProcessUntil([&] { return child->Record().RowCount() > 0 && child->Record().Row(0).running; });
  }

  QTemporaryDir dir_;
  SettingsStore store_;
  AppSettings settings_;
  // The frame routes commands to the application's table: it goes first.
  std::unique_ptr<ApplicationCommands> application_;
  std::unique_ptr<CMainFrame> frame_;
};

}  // namespace kronlet::test_support
