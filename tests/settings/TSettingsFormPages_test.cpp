/*
 * Builds real settings dialogs and checks them from outside: which tab pages can be seen, what
 * closing writes to the settings file, and how a skin picture is drawn. Each dialog lives inside a
 * ScopedSettings created just before it. Pages are compared by caption as ordered lists, so a
 * renamed or moved page fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTabWidget>

#include "core/TPropertyStorage.h"
#include "settings/TSettingsForm.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Hidden tabs still count and keep their index, so with only "Music roots" showing the list has
// one caption while currentIndex() is 1.
QStringList visibleTabs(const QTabWidget* pages) {
  QStringList captions;
  for (int i = 0; i < pages->count(); ++i)
    if (pages->isTabVisible(i)) captions << pages->tabText(i);
  return captions;
}

const QStringList kAllPages = {QStringLiteral("Properties"),
                               QStringLiteral("Music roots"),
                               QStringLiteral("Equalizer"),
                               QStringLiteral("More Options"),
                               QStringLiteral("Colors and Fonts"),
                               QStringLiteral("Audio Settings"),
                               QStringLiteral("iPhone/iPad settings"),
                               QStringLiteral("Spotify settings")};

}  // namespace

TEST(TSettingsFormPages, OnePageShowsAloneAndActiveAndMinusOneShowsAll) {
  ScopedSettings settings;
  TSettingsForm form;
  QTabWidget* pages = form.pageControl();
  EXPECT_EQ(visibleTabs(pages), kAllPages);
  EXPECT_EQ(pages->currentIndex(), 0);
  form.ShowPage(1);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.isModal());
  EXPECT_EQ(visibleTabs(pages), QStringList{QStringLiteral("Music roots")});
  EXPECT_EQ(pages->currentIndex(), 1);
  form.close();
  // Starts from the single-page state on purpose: -1 has to bring back the seven tabs that
  // ShowPage(1) hid.
  form.ShowPage(-1);
  EXPECT_EQ(visibleTabs(pages), kAllPages);
  form.close();
  EXPECT_EQ(form.grab().size(), QSize(800, 500));
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Settings"));
}

TEST(TSettingsFormPages, ClosingSavesTheSettingsAndThePositionOnlyWhenShown) {
  for (bool show : {false, true}) {
    ScopedSettings settings;
    {
      TSettingsForm form;
      if (show) form.ShowPage(-1);
      form.FormCloseQuery();
      EXPECT_EQ(form.WasShown(), show);
    }
    // The inner block has destroyed the dialog by now, so the bytes also include whatever its
    // destructor stores.
    const QByteArray file = settings.closeAndRead();
    EXPECT_TRUE(file.contains("SliderMaster_Position=80\r\n")) << show;
    // The dialog's own keys open its section; the position joins them only once shown.
    EXPECT_EQ(file.contains("\r\nTop="), show) << file.toStdString();
  }
}

TEST(TSettingsFormPages, TheSkinBackgroundIsStretchedOverTheClient) {
  ScopedSettings settings;
  TSettingsForm form;
  // Left half red, right half blue: stretched 200 times, smoothing blends only between x = 300 and 500.
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  for (int y = 0; y < 2; ++y)
    for (int x = 2; x < 4; ++x) picture.setPixelColor(x, y, Qt::blue);
  // The 4 pixel width becomes 800, so the centres of columns 1 and 2 land on x = 300 and x = 500.
  // Samples up to 290 must therefore be pure red and those from 510 pure blue.
  form.SetBackgroundPicture(picture);
  const QImage grab = form.grab().toImage();
  ASSERT_EQ(grab.size(), QSize(800, 500));
  for (const QPoint point : {QPoint(2, 2), QPoint(250, 20), QPoint(290, 35)})
    EXPECT_EQ(grab.pixelColor(point), QColor(Qt::red)) << point.x() << "," << point.y();
  for (const QPoint point : {QPoint(510, 2), QPoint(700, 20)})
    EXPECT_EQ(grab.pixelColor(point), QColor(Qt::blue)) << point.x() << "," << point.y();
}
