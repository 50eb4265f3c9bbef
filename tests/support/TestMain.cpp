/*
 * Runs the linked tests with one QApplication alive throughout.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "tests/support/ProcessGlobalsGuard.h"

int main(int argc, char** argv) {
  // Must precede QApplication, which picks its platform when constructed; an empty value counts as
  // unset.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  qputenv("QORVANE_AUDIO", "null");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ProcessGlobalsGuard::Install();
  return RUN_ALL_TESTS();
}
