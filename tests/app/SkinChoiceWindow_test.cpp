// The settings dialog's skins list with the real main window: a configured
// skin the folder lacks is replaced by the list's default at the first
// showing, and the operator's choice re-skins the window.
#include <gtest/gtest.h>

#include <QComboBox>

#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "settings/TSettingsForm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/SkinFixtures.h"

namespace {

class SkinChoiceWindow : public MainWindowFixture {
 protected:
  static void writeSkin(const char* name) {
    ASSERT_TRUE(writeZip(APPDIR + QStringLiteral("/skins/") + QString::fromLatin1(name),
                         {{QStringLiteral("positions.ini"), positionsIni(5000)}}));
  }
  // The skin the window starts with; a stored news version keeps it from the first-start default.
  static void configure(const QString& skin) {
    TPropertyStorage::WriteString(QStringLiteral("TMainForm"), QStringLiteral("Skin"), skin);
    TPropertyStorage::WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("InfoVersion"), 1);
  }
  static QString storedSkin() {
    return TPropertyStorage::ReadString(QStringLiteral("TMainForm"), QStringLiteral("Skin"), {});
  }
  static QComboBox* skins() {
    return GetFactory()->GetSettingsForm()->findChild<QComboBox*>(QStringLiteral("SkinsComboBox"));
  }
};

TEST_F(SkinChoiceWindow, AConfiguredSkinTheFolderLacksIsReplacedByTheListsDefault) {
  writeSkin("Retro.zip");
  configure(QStringLiteral("Gone.zip"));
  TMainForm form;
  form.FormShow();
  EXPECT_EQ(skins()->currentText(), QStringLiteral("Retro"));
  EXPECT_EQ(storedSkin(), QStringLiteral("Retro.zip")) << "the window loaded the list's default";
  EXPECT_TRUE(Log::memory().toText().contains(
      QStringLiteral("Unable to find skin <Gone.zip>. Using default skin <Retro>")));
  EXPECT_FALSE(form.SpectrumBusy());
}

TEST_F(SkinChoiceWindow, TheOperatorsChoiceReskinsTheWindow) {
  writeSkin("Retro.zip");
  writeSkin("The Qorvane.zip");
  configure(QStringLiteral("Retro.zip"));
  TMainForm form;
  form.FormShow();
  ASSERT_EQ(skins()->currentText(), QStringLiteral("Retro"));
  ASSERT_FALSE(Log::memory().toText().contains(QStringLiteral("Unable to find skin")));

  const int chosen = skins()->findText(QStringLiteral("The Qorvane"));
  skins()->setCurrentIndex(chosen);
  emit skins()->activated(chosen);

  EXPECT_EQ(storedSkin(), QStringLiteral("The Qorvane.zip"));
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("LoadSkin: Reading zip: ") + APPDIR +
                                              QStringLiteral("/skins/The Qorvane.zip")));
  EXPECT_FALSE(form.SpectrumBusy()) << "the display tick may paint again";
  EXPECT_TRUE(skins()->isEnabled());
}

}  // namespace
