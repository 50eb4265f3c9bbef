#pragma once
// The set-up every test of the real main window shares: the process values of
// a fresh start, a temporary data folder and program folder, and the factory
// (with the window's objects) deleted afterwards.

#include <gtest/gtest.h>

#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "platform/log/Log.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/TestEnvironment.h"

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationClosing = false;
    FirstRun = false;
    CommandLineArgs.clear();
    Log::memory().clear();
    APPDIR = folders.appDir();
  }
  void TearDown() override {
    restartCmd.clear();
    DeleteFactory();
    // A window closed by the test leaves the process closing: the tests after
    // it in the same program start from a running player again.
    ApplicationClosing = false;
    FirstRun = false;
  }

  // First in, last out: the values go back once the window and its folders have gone.
  ScopedProcessValues processValues;
  ScopedSettings settings;
  PlayerFolders folders;
};
