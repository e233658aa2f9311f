// One QApplication for all tests of this executable.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

namespace {

// Creates the QApplication before any test and destroys it after all, since the models' pixmaps
// need one.
class QtApplicationEnvironment final : public testing::Environment {
 public:
  void SetUp() override {
    // Static because QApplication keeps referring to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "widget_results_lap_list";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Registered during static initialisation; gtest owns the environment.
[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
