// The settings dialog's library layout: the sort items' layouts, and a new
// layout writing the library file and reading it again in that layout.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTemporaryDir>

#include "core/OptionCaptions.h"
#include "core/TPropertyStorage.h"
#include "settings/TSettingsForm.h"
#include "tests/settings/FakeWindowDialogRig.h"

namespace {

// Maps the position in the sort list to the layout number the library uses. No choice (-1) counts
// as the first item and gives 7, while 9 lies past the last item and gives -1.
TEST(SettingsSortChoice, EachSortItemStandsForItsLayout) {
  const std::pair<int, int> layouts[] = {{-1, 7}, {0, 7}, {1, 8}, {2, 9}, {3, 1},
                                         {4, 2},  {7, 5}, {8, 6}, {9, -1}};
  for (const auto& [index, layout] : layouts) EXPECT_EQ(TSettingsForm::SortModeOfIndex(index), layout) << index;
}

// The library's calls of a layout change, without what the option effects ask meanwhile.
QStringList libraryCalls(const QStringList& calls) {
  // Keeps the order of the calls, since the tests depend on export, emptying and import following
  // one another.
  QStringList library;
  for (const QString& call : calls) {
    if (call.contains(QStringLiteral("Library"))) library << call;
  }
  return library;
}

struct SortRig : FakeWindowDialogRig {
  // One music root, ticked or not; both cover options on.
  explicit SortRig(bool rootTicked) : FakeWindowDialogRig({QStringLiteral("Retro.zip")}, false) {
    // The count takes in the "All" row, so 2 means one real root.
    TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Count"), QStringLiteral("2"));
    TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Name_0"), QStringLiteral("All"));
    TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Name_1"), QStringLiteral("Music"));
    // The folder really exists, because a root whose folder is gone cannot be ticked.
    TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Path_1"), music.path());
    TPropertyStorage::WriteString(QStringLiteral("MusicRoots"), QStringLiteral("Checked_1"),
                                  rootTicked ? QStringLiteral("true") : QStringLiteral("false"));
    // The base class has built the form by now, before these keys were written, so the roots have
    // to be loaded again.
    form->Roots().Load({}, false);
    TSettingsForm::setProperty(OptionCaption::kShowCoverImages, true);
    TSettingsForm::setProperty(OptionCaption::kShowNoCoverAvailableCover, true);
    start();
    // Drops what starting the dialog called, so the tests see the calls of the layout change
    // alone.
    options.calls.clear();
  }
  void choose(int index) {
    auto* sort = form->findChild<QComboBox*>(QStringLiteral("sortComboBox"));
    sort->setCurrentIndex(index);
    // Setting the index is not a user's choice to Qt, so the signal is sent by hand.
    emit sort->activated(index);
  }
  static bool coversOn() {
    return TSettingsForm::isPropertyOn(OptionCaption::kShowCoverImages) &&
           TSettingsForm::isPropertyOn(OptionCaption::kShowNoCoverAvailableCover);
  }
  // Not the opposite of coversOn: with one option on and the other off, both functions answer
  // false, and a half-done change fails either way.
  static bool coversOff() {
    return !TSettingsForm::isPropertyOn(OptionCaption::kShowCoverImages) &&
           !TSettingsForm::isPropertyOn(OptionCaption::kShowNoCoverAvailableCover);
  }

  QTemporaryDir music;
};

TEST(SettingsSortChoice, ANewLayoutWritesTheLibraryAndReadsItAgainInThatLayout) {
  struct Case {
    const char* item;
    int index;
    int layout;
    // Layouts 9 and 7 turn both cover options off, while 6 and 1 leave them on.
    bool coversKept;
  };
  const Case cases[] = {
      {"Album only", 8, 6, true},
      {"Artist with Cover art", 2, 9, false},
      {"Artist and Albums with Cover art", 0, 7, false},
      {"Artist and Albums", 3, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SortRig rig(true);
    rig.choose(c.index);
    // The order matters: the library has to be written out before it is emptied, or there would be
    // nothing to read back.
    EXPECT_EQ(libraryCalls(rig.options.calls),
              (QStringList{QStringLiteral("ExportLibrary off"), QStringLiteral("EmptyLibrary"),
                           QStringLiteral("ImportLibrary %1").arg(c.layout)}));
    EXPECT_EQ(rig.form->LibraryViewMode(), c.layout);
    EXPECT_TRUE(c.coversKept ? SortRig::coversOn() : SortRig::coversOff());
    EXPECT_TRUE(rig.form->findChild<QComboBox*>(QStringLiteral("sortComboBox"))->isEnabled());
  }
}

TEST(SettingsSortChoice, TheNumberOfTickedRootsIsAnsweredAndWithoutOneNothingIsRead) {
  for (const bool ticked : {false, true}) {
    SCOPED_TRACE(ticked);
    SortRig rig(ticked);
    // The "All" row is not counted, so the answer is 1 with Music ticked and 0 without it.
    EXPECT_EQ(rig.form->StartImportOfLibrary(6), ticked ? 1 : 0);
    QStringList expected{QStringLiteral("EmptyLibrary")};
    if (ticked) expected << QStringLiteral("ImportLibrary 6");
    EXPECT_EQ(rig.options.calls, expected);
    // The layout is taken over even when no root is ticked and nothing is imported.
    EXPECT_EQ(rig.form->LibraryViewMode(), 6);
  }
}

}  // namespace
