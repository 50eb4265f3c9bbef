#include "platform/display/SystemDisplayMode.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

class SystemDisplayModeTest : public ::testing::Test {
 protected:
  // Records the outside programs instead of running them.
  class ProgramRecorder : public SystemDisplayMode {
   public:
    using SystemDisplayMode::SystemDisplayMode;
    QStringList runs;
    // Runs a real program through the real seam.
    bool runForReal(const QString& program, const QStringList& arguments) {
      return SystemDisplayMode::run(program, arguments);
    }

   protected:
    bool run(const QString& program, const QStringList& arguments) override {
      runs << (QStringList{program} + arguments).join(QLatin1Char(' '));
      return true;
    }
  };

  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }

  static bool logged(const QString& text) { return Log::memory().toText().contains(text); }

  // A stand-in for xrandr: writes each argument it got on a line of its own
  // into "arguments" beside itself, then runs body.
  static QString writeFakeXrandr(const QTemporaryDir& dir, const QByteArray& body) {
    const QString path = dir.filePath(QStringLiteral("xrandr"));
    const QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                              dir.filePath(QStringLiteral("arguments")).toUtf8() + "'\n" + body + "\n";
    writeFileBytes(path, script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }
};

TEST_F(SystemDisplayModeTest, TheCommandNamesOutputModeAndRateAsSeparateArguments) {
  const struct Case {
    const char* output;
    int width;
    int height;
    double rate;
    QStringList command;
  } cases[] = {
      {"HDMI-1", 640, 480, 85, {"xrandr", "--output", "HDMI-1", "--mode", "640x480", "--rate", "85"}},
      {"DP-2", 1920, 1080, 59.95, {"xrandr", "--output", "DP-2", "--mode", "1920x1080", "--rate", "59.95"}},
      // A rate the screen did not report is left to xrandr.
      {"VGA-0", 1280, 1024, 0, {"xrandr", "--output", "VGA-0", "--mode", "1280x1024"}},
  };
  // A decimal comma of the user's language must not reach xrandr.
  const QLocale localeBefore;
  ScopedRestore restoreLocale([&] { QLocale::setDefault(localeBefore); });
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    EXPECT_EQ(SystemDisplayMode::ModeCommand(QString::fromLatin1(c.output), c.width, c.height, c.rate),
              c.command);
  }
}

TEST_F(SystemDisplayModeTest, TheModeStaysOutsideAnXServer) {
  ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  ProgramRecorder display;
  EXPECT_FALSE(display.ApplyMode(QStringLiteral("HDMI-1"), 640, 480, 85));
  EXPECT_TRUE(display.runs.isEmpty());
  EXPECT_TRUE(logged(QStringLiteral("Display: the mode of <HDMI-1> cannot be changed on the <%1> display")
                         .arg(QGuiApplication::platformName())));
}

TEST_F(SystemDisplayModeTest, TheProgramGetsItsArgumentsUnsplitAndFailuresAreLogged) {
  const struct Case {
    const char* name;
    QByteArray body;  // empty: no program at all
    bool ok;
    const char* logText;  // null: nothing asked of the log
  } cases[] = {
      {"succeeds", "exit 0", true, nullptr},
      {"fails", "echo 'cannot find mode 640x480' >&2; exit 1", false,
       "failed with exit code 1: cannot find mode 640x480"},
      {"hangs", "exec sleep 30", false, "did not finish within 300 ms"},
      {"missing", {}, false, "could not be started"},
  };
  // A name with blanks and a shell's separators stays one argument: no shell runs.
  const QString output = QStringLiteral("HDMI-1; touch owned");
  const QStringList arguments = SystemDisplayMode::ModeCommand(output, 640, 480, 85).mid(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program =
        c.body.isEmpty() ? dir.filePath(QStringLiteral("no-xrandr")) : writeFakeXrandr(dir, c.body);
    ProgramRecorder display(300);
    EXPECT_EQ(display.runForReal(program, arguments), c.ok);
    if (!c.body.isEmpty()) {
      const QString got = QString::fromUtf8(readFileBytes(dir.filePath(QStringLiteral("arguments"))));
      EXPECT_EQ(got, arguments.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("owned")));
    if (c.logText) {
      EXPECT_TRUE(logged(QString::fromLatin1(c.logText))) << Log::memory().toText().toStdString();
    }
  }
}
