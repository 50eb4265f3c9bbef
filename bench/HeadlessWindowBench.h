#pragma once
// What a benchmark of the real main window needs before it builds one: offscreen drawing on one
// 1920 x 1080 monitor, the
// "No sound" device, a temporary data folder with its own settings file, and the program folder
// beside the built binaries (for the shipped skins and Icons.zip).

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"

class HeadlessWindowBench {
 public:
  HeadlessWindowBench(int& argc, char** argv)
      : environment_(data_), app_(argc, argv), settings_(data_.filePath(QStringLiteral("TheQorvane.ini"))) {
    APPDIR = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    DATADIR = data_.path();
  }

 private:
  // Set before the application object exists, which reads them.
  struct Environment {
    explicit Environment(const QTemporaryDir& data) {
      // One full-HD monitor without window frames: the offscreen default is 800 x 600.
      const QString screens = data.filePath(QStringLiteral("screens.json"));
      QFile file(screens);
      if (file.open(QIODevice::WriteOnly)) {
        file.write(R"({"windowFrameMargins": false, "screens": [{"name": "Screen1", "x": 0, "y": 0,
            "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toUtf8());
      } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
      }
      qputenv("QORVANE_AUDIO", "null");
      qputenv("QORVANE_DATA_DIR", data.path().toUtf8());
    }
  };

  QTemporaryDir data_;
  Environment environment_;
  QApplication app_;
  TPropertyStorage settings_;
};
