// The news picture is drawn at build time and tells newcomers the settings key: the key handler's
// default for the settings must be that key.

#include <gtest/gtest.h>

#include "mainwindow/ShortcutTexts.h"

TEST(NewsSettingsKey, TheNewsPictureNamesTheSettingsKeysDefault) {
  QString settings;
  for (const ShortcutTexts::Key& key : ShortcutTexts::Keys()) {
    if (QLatin1String(key.name) == QLatin1String("Settings")) settings = QString::fromLatin1(key.defaultText);
  }
  EXPECT_EQ(settings, QStringLiteral(QORVANE_NEWS_SETTINGS_KEY));
}
