/*
 * Builds the main window from a skin archive written by the test and checks that its four-colour
 * background fills the client area and follows a resize. The process-wide values and APPDIR have
 * to be set before the window is made, because it loads its skin during construction. The same
 * archive also supplies the background of the settings dialog that the factory hands out.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "core/ProcessValues.h"
#include "mainwindow/skin/WindowSkin.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "network/ripper/TRipperForm.h"
#include "platform/log/Log.h"
#include "settings/TSettingsForm.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/SkinFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

class MainFormSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationClosing = false;
    CommandLineArgs = QStringLiteral("windowed");
    Log::memory().clear();
    APPDIR = folders.appDir();
  }
  void TearDown() override {
    CommandLineArgs.clear();
    DeleteFactory();
  }

  // Members are destroyed in reverse order, so processValues outlives the settings and the
  // folders.
  ScopedProcessValues processValues;
  ScopedSettings settings;
  PlayerFolders folders;
};

// Allows a difference of up to 7 in each channel, since JPEG coding and stretching can shift a
// colour slightly.
bool near(const QColor& a, const QColor& b) {
  return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
}

}  // namespace

TEST_F(MainFormSkinTest, BackgroundIsStretchedToTheClientAndRebuiltOnResize) {
  QImage checker(2, 2, QImage::Format_RGB32);
  const QColor colours[2][2] = {{Qt::red, Qt::green}, {Qt::blue, Qt::yellow}};  // [row][column]
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) checker.setPixelColor(x, y, colours[y][x]);
  }
  // No "Skin" setting: the default archive name is missing, so the shipped one is used.
  ASSERT_TRUE(writeZip(folders.app(QStringLiteral("skins/The Qorvane.zip")),
                       {{QStringLiteral("positions.ini"), positionsIni(5000)},
                        {QStringLiteral("BackGround.png"), encodedPicture(checker, "PNG")},
                        {QStringLiteral("Settings.jpg"), solidPicture(Qt::white, "JPG")}}));
  TMainForm form;
  ASSERT_TRUE(form.Skin().Background().HasPicture()) << Log::memory().toText().toStdString();
  // The dialogs take their backgrounds from the same skin.
  EXPECT_TRUE(near(GetFactory()->GetSettingsForm()->BackgroundPicture().pixelColor(0, 0), Qt::white));
  // The archive has no picture for this dialog, so it has none, rather than borrowing another.
  EXPECT_TRUE(GetFactory()->GetRipperForm()->BackgroundPicture().isNull());
  // Only the background is looked at, not the panels on it.
  for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->hide();

  form.resize(1280, 720);
  const QImage shot = form.grab().toImage();
  ASSERT_EQ(shot.size(), QSize(1280, 720));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      // Samples the centre of each quarter, from (320, 180) to (960, 540), far from the seams
      // where stretching may blend neighbouring colours.
      const QColor seen = shot.pixelColor(320 + 640 * x, 180 + 360 * y);
      EXPECT_TRUE(near(seen, colours[y][x])) << x << "," << y << " " << seen.name().toStdString();
    }
  }
  EXPECT_EQ(form.Skin().Background().Cached().size(), QSize(1280, 720));

  form.resize(800, 600);
  // Called for the painting alone: the cached picture is checked after a paint at the new size.
  form.grab();
  EXPECT_EQ(form.Skin().Background().Cached().size(), QSize(800, 600));
}
