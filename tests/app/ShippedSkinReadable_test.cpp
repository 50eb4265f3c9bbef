// The station tree of the main window in the shipped skins: its stations, the selected one too,
// written at least as large as the lists and in colours that read on the panel, also after an
// operator picked a small pale radio font.

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "controls/TextContrast.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/skin/WindowSkin.h"
#include "tests/app/ShippedSkinWindowFixture.h"
#include "tests/support/TextPixels.h"

namespace {

struct TreeCase {
  const char* name;
  const char* skin;
  bool operatorFont;  // a radio font of 8 pixels in white, chosen on the colours page
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class ShippedSkinReadable : public ShippedSkinWindowFixture,
                            public ::testing::WithParamInterface<TreeCase> {};

TEST_P(ShippedSkinReadable, StationsReadAtTheListsSizeSelectedOrNot) {
  writeLibrary({QStringLiteral("Alive")});
  chooseSkin(QString::fromLatin1(GetParam().skin));
  ApplicationClosing = false;
  {
    TMainForm form;
    showAndStart(form);
    if (GetParam().operatorFont) {
      SkinFonts fonts = form.Skin().CurrentFonts();
      fonts[SkinFonts::RadioFont] = TFontSpec{QStringLiteral("Tahoma"), -8, 0, 0x00FFFFFF};
      form.Skin().ApplyFonts(fonts);
    }
    const int listPixels =
        TextContrast::PixelHeight(form.libraryControl()->ListFont(TListFont::Font).ToQFont());
    ASSERT_GE(listPixels, 12);
    auto* tree = form.findChild<QTreeWidget*>(QStringLiteral("radioTreeView"));
    tree->clear();
    auto* plain = new QTreeWidgetItem(tree, {QStringLiteral("Classical")});
    auto* selected = new QTreeWidgetItem(tree, {QStringLiteral("Jazz Lounge")});
    tree->setCurrentItem(selected);
    tree->resize(300, 200);
    const QImage shot = tree->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QTreeWidgetItem* item : {plain, selected}) {
      SCOPED_TRACE(item->text(0).toStdString());
      const QRect row = tree->visualItemRect(item) & shot.rect();
      ASSERT_GE(row.height(), listPixels);
      const textpixels::RowLook look = textpixels::LookOf(shot, row);
      EXPECT_GE(TextContrast::Ratio(look.text, look.background), TextContrast::kMinimumRatio)
          << qPrintable(look.text.name()) << " on " << qPrintable(look.background.name());
      EXPECT_GE(look.inkHeight, listPixels * 3 / 4);
    }
    form.CleanUp();
  }
  DeleteFactory();
}

INSTANTIATE_TEST_SUITE_P(Skins, ShippedSkinReadable,
                         ::testing::Values(TreeCase{"DefaultSkin", "Retro.zip", false},
                                           TreeCase{"QorvaneSkin", "The Qorvane.zip", false},
                                           TreeCase{"DefaultSkinOperatorFont", "Retro.zip", true},
                                           TreeCase{"QorvaneSkinOperatorFont", "The Qorvane.zip", true}),
                         [](const ::testing::TestParamInfo<TreeCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
