#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app/TQorvaneApplication.h"
#include "tests/support/ProcessGlobalsGuard.h"

namespace {

// One 1920 x 1080 monitor without window frames, so window sizes and
// positions in the tests are those of a real full-HD screen. With
// QORVANE_TEST_SCREENS=2 a 1280 x 1024 monitor stands to its right.
QByteArray offscreenPlatform(const QTemporaryDir& dir) {
  const QString path = dir.filePath(QStringLiteral("screens.json"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return "offscreen";
  const QByteArray primary = R"({"name": "Screen1", "x": 0, "y": 0, "width": 1920, "height": 1080,
      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})";
  const QByteArray secondary = R"(, {"name": "Screen2", "x": 1920, "y": 0, "width": 1280, "height": 1024,
      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})";
  const bool two = qgetenv("QORVANE_TEST_SCREENS") == "2";
  file.write(R"({"windowFrameMargins": false, "screens": [)" + primary + (two ? secondary : QByteArray()) +
             "]}");
  return "offscreen:configfile=" + path.toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
  const QTemporaryDir screens;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen") qputenv("QT_QPA_PLATFORM", offscreenPlatform(screens));
  qputenv("QORVANE_AUDIO", "null");
  TQorvaneApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  ProcessGlobalsGuard::Install();
  return RUN_ALL_TESTS();
}
