/*
 * Checks the splash window's look, place and closing, and the two functions that turn a version
 * text into what is shown or compared. TSplashScreen::VersionText passes on a version of four
 * single digits and otherwise falls back to zeros with a log line. VersionNumberOf makes one
 * number of the same four parts, or 0.
 */
#include "core/TSplashScreen.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "core/ProcessValues.h"
#include "platform/log/Log.h"

TEST(TSplashScreen, CarriesTheBuildsVersionOnAShapedBlackStayOnTopWindow) {
  TSplashScreen splash;
  EXPECT_EQ(splash.VersionLabel()->text(), QStringLiteral(QORVANE_VERSION));
  EXPECT_EQ(VersionNumberOf(splash.VersionLabel()->text()), VersionNumberOf(QStringLiteral(QORVANE_VERSION)));
  EXPECT_EQ(splash.VersionTitleLabel()->text(), QStringLiteral("Version"));
  EXPECT_TRUE(splash.betaLabel()->text().isEmpty());
  EXPECT_EQ(splash.VersionLabel()->font().pixelSize(), 20);
  EXPECT_TRUE(splash.VersionLabel()->font().bold());
  EXPECT_EQ(splash.size(), QSize(360, 480));
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(Qt::black));
  // Shaped: the corners are cut away, the middle is part of the window.
  EXPECT_FALSE(splash.mask().contains(QPoint(0, 0)));
  // Half of 360 x 480, the middle of the window.
  EXPECT_TRUE(splash.mask().contains(QPoint(180, 240)));
}

TEST(TSplashScreen, IsCentredOnTheScreen) {
  TSplashScreen splash;
  EXPECT_EQ(splash.frameGeometry().center(), QGuiApplication::primaryScreen()->geometry().center());
}

TEST(TSplashScreen, AClickOnlyHidesItAndClosingIsLogged) {
  TSplashScreen splash;
  splash.show();
  splash.FormClick();
  EXPECT_FALSE(splash.isVisible());
  // Cleared after the click, so the line found below comes from close().
  Log::memory().clear();
  // True means that the window accepted the close.
  EXPECT_TRUE(splash.close());
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("SplashScreen: FormCloseQuery")));
}

TEST(TSplashScreen, AVersionThatIsNotFourSingleDigitsShowsZerosAndIsLogged) {
  struct Case {
    const char* compiled;
    const char* shown;
  };
  const Case cases[] = {
      {"5.2.0.4", "5.2.0.4"}, {"5.10.0.4", "0.0.0.0"}, {"5.2.0", "0.0.0.0"}, {"", "0.0.0.0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compiled);
    Log::memory().clear();
    EXPECT_EQ(TSplashScreen::VersionText(QString::fromLatin1(c.compiled)), QString::fromLatin1(c.shown));
    const bool logged =
        Log::memory().toText().contains(QStringLiteral("Unable to get version number. Error code <1813>"));
    // The error is logged exactly when the zeros are shown.
    EXPECT_EQ(logged, QString::fromLatin1(c.shown) == QStringLiteral("0.0.0.0"));
  }
}

TEST(ProgramVersion, TheNumberComesFromTheFourNumbersOfTheVersion) {
  struct Case {
    const char* version;
    int number;
  };
  const Case cases[] = {{"5.2.0.4", 5204}, {"0.0.0.0", 0}, {"9.9.9.9", 9999}, {"1.0.0.0", 1000},
                        {"5.2.0", 0},      {"5.2.x.4", 0}, {"", 0},           {"5.2.0.4.1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(VersionNumberOf(QString::fromLatin1(c.version)), c.number);
  }
}
