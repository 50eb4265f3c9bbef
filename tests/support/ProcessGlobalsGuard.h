#pragma once
// Keeps the tests of one program independent of their order: the process-wide
// values a test may change are checked after every test, and one left changed
// fails that test by name and is put back, so a test run alone, in its whole
// program or shuffled starts from the same process. Caches and test seams with
// nothing to compare are reset before each test.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class ProcessGlobalsGuard : public ::testing::EmptyTestEventListener {
 public:
  // Takes the values as they are now, at the start of the program.
  ProcessGlobalsGuard();

  // Hands a guard to gtest's listeners; call once after InitGoogleTest.
  static void Install();

  void OnTestStart(const ::testing::TestInfo& test) override;
  void OnTestEnd(const ::testing::TestInfo& test) override;

 private:
  struct Watched {
    const char* name;
    std::function<QString()> current;  // the value as text, for the failure message
    std::function<void()> restore;
    QString baseline;
  };
  std::vector<Watched> watched_;
};
