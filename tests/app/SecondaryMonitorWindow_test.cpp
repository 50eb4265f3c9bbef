// Full-screen visualisation on the second monitor switches that monitor to the
// mode of [SecondaryMonitor] on the first showing and back when the player
// closes. The option needs a second monitor; with one nothing is switched.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "core/OptionCaptions.h"
#include "core/TPropertyStorage.h"
#include "mainwindow/TMainForm.h"
#include "tests/app/MainWindowFixture.h"

class SecondaryMonitorWindowTest : public MainWindowFixture {};

TEST_F(SecondaryMonitorWindowTest, TheFirstShowingSetsTheSecondMonitorsModeAndTheCloseRestoresIt) {
  const bool wasSet = qEnvironmentVariableIsSet("QORVANE_DISPLAY");
  const QByteArray before = qgetenv("QORVANE_DISPLAY");
  ScopedRestore restore([&] {
    if (wasSet)
      qputenv("QORVANE_DISPLAY", before);
    else
      qunsetenv("QORVANE_DISPLAY");
  });
  qputenv("QORVANE_DISPLAY", "record");
  TPropertyStorage::WriteBool(
      QStringLiteral("PropertyList"),
      OptionCaption::kShowFullScreenVisualisationOnSecondaryMonitor + QStringLiteral("_On"), true);

  TMainForm form;
  form.ShowMainWindow();
  const QList<QScreen*> screens = QGuiApplication::screens();
  const bool secondMonitor = screens.size() > 1;
  const QString setLine = QStringLiteral(
      "Display: recorded mode Screen2 640x480@85 <xrandr --output Screen2 --mode 640x480 --rate 85>");
  EXPECT_EQ(Log::memory().toText().contains(setLine), secondMonitor);
  if (secondMonitor) {
    EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("SecondaryMonitor"), QStringLiteral("Width"), {}),
              "640");
    EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("SecondaryMonitor"), QStringLiteral("height"), {}),
              "480");
    EXPECT_EQ(
        TPropertyStorage::ReadString(QStringLiteral("SecondaryMonitor"), QStringLiteral("Frequency"), {}),
        "85");
  }

  form.CleanUp();
  const QString log = Log::memory().toText();
  if (secondMonitor) {
    // The mode the monitor had when the player started: the test's 1280 x 1024 screen.
    const QString restoreLine = QStringLiteral("Display: recorded mode Screen2 1280x1024@%1")
                                    .arg(QString::number(screens.at(1)->refreshRate()));
    EXPECT_TRUE(log.contains(restoreLine)) << log.toStdString();
    EXPECT_LT(log.indexOf(setLine), log.indexOf(restoreLine));
  } else {
    EXPECT_FALSE(log.contains(QStringLiteral("Display: recorded"))) << log.toStdString();
  }
}
