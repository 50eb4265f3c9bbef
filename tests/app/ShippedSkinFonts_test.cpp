// The shipped skins carry the lists' fonts, so "Reset skin" on the settings dialog's colours page
// brings back the look an operator's changes replaced, in both window modes.

#include <gtest/gtest.h>

#include <QPushButton>

#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/skin/WindowSkin.h"
#include "settings/ColorsAndFontsPage.h"
#include "settings/TSettingsForm.h"
#include "tests/app/ShippedSkinWindowFixture.h"

namespace {

using ShippedSkinFonts = ShippedSkinWindowFixture;

// Each skin is tried in both window modes with a new main window, so no pass relies on fonts
// applied in another.
TEST_F(ShippedSkinFonts, ResetSkinBringsTheSkinsFontsBack) {
  writeLibrary({QStringLiteral("Alive")});
  for (const QString& skin : ShippedSkins()) {
    for (const bool windowed : {true, false}) {
      SCOPED_TRACE(qPrintable(skin + (windowed ? QStringLiteral(" windowed") : QStringLiteral(" full screen"))));
      // The skin and the window mode are chosen before the form is constructed, so that it starts
      // with them.
      chooseSkin(skin);
      CommandLineArgs = windowed ? QStringLiteral("windowed") : QString();
      ApplicationClosing = false;
      {
        TMainForm form;
        showAndStart(form);
        // The skin's own fonts are taken before the operator's change and serve as the reference
        // for the reset.
        const SkinFonts skinFonts = form.Skin().CurrentFonts();
        TSettingsForm* dialog = GetFactory()->GetSettingsForm();
        // This sets the font on the dialog's preview; the apply button then carries it to the song
        // list of the main window.
        dialog->PreviewSongs()->SetFont(TFontSpec{QStringLiteral("Operator"), -40, fsBold, 0x00FF00});
        dialog->findChild<QPushButton*>(QStringLiteral("applyToSkinButton"))->click();
        // Without proof that the change arrived, the comparison after the reset would also pass if
        // neither button did anything.
        ASSERT_EQ(form.songControl()->ListFont(TListFont::Font).Name, QStringLiteral("Operator"));
        dialog->findChild<QPushButton*>(QStringLiteral("resetSkinButton"))->click();
        EXPECT_EQ(form.Skin().CurrentFonts().fonts, skinFonts.fonts);
        form.CleanUp();
      }
      // The settings dialog belongs to the factory, so deleting it gives the next pass a dialog
      // without this pass's preview font.
      DeleteFactory();
    }
  }
}

}  // namespace
