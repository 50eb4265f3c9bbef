// The settings dialog's library layout with the real main window: a new sort
// item writes the library file, reads it again in the new layout and, for the
// cover-art layouts, switches the cover options off. In a language that names
// "All" otherwise, the library still holds and writes each song once.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "core/OptionCaptions.h"
#include "core/TQuivFactory.h"
#include "settings/TSettingsForm.h"
#include "tests/app/LibraryWindowFixture.h"

namespace {

class LibraryLayoutWindow : public LibraryWindowFixture {
 protected:
  void SetUp() override {
    LibraryWindowFixture::SetUp();
    // One album "Gold" by "Zefra": filed by artist or by album, the rows tell the layout.
    writeLibrary({QStringLiteral("One"), QStringLiteral("Two")});
    for (const QString& option : {OptionCaption::kShowCoverImages, OptionCaption::kShowNoCoverAvailableCover})
      TPropertyStorage::WriteBool(QStringLiteral("PropertyList"), option + QStringLiteral("_On"), true);
  }

  static TSettingsForm* dialog() { return GetFactory()->GetSettingsForm(); }
  // The operator picks the sort item; the tick that sees the import done ends it.
  static void choose(TMainForm& form, int index) {
    auto* sort = dialog()->findChild<QComboBox*>(QStringLiteral("sortComboBox"));
    sort->setCurrentIndex(index);
    emit sort->activated(index);
    ASSERT_EQ(form.Library().State().Value(), ImportState::kImportDone);
    form.secondTimerTimer();
    form.DisableSecondTimer();
    ASSERT_EQ(form.Library().State().Value(), ImportState::kApplicationReady);
  }
  static QStringList rows(TMainForm& form) {
    QStringList names;
    form.libraryControl()->Tree().GetCategories(names);
    return names;
  }
  static bool coverOption(const QString& option) { return TSettingsForm::isPropertyOn(option); }
  QString dataFile(const char* name) const { return settings.data.file(QString::fromLatin1(name)); }
};

TEST_F(LibraryLayoutWindow, AlbumOnlyWritesTheLibraryKeepsTheCoverOptionsAndFilesByAlbum) {
  TMainForm form;
  startUp(form);
  ASSERT_EQ(rows(form), QStringList{QStringLiteral("Zefra")}) << "the start-up layout files by artist";
  ASSERT_FALSE(QFile::exists(dataFile("Library.backup")));

  choose(form, 8);

  EXPECT_TRUE(QFile::exists(dataFile("Library.backup"))) << "the library file was written anew";
  EXPECT_EQ(dialog()->LibraryViewMode(), 6);
  EXPECT_EQ(rows(form), QStringList{QStringLiteral("Gold")});
  EXPECT_EQ(form.libraryControl()->Tree().GetTotalSongCount(), 2);
  EXPECT_FALSE(form.libraryControl()->ShowCovers());
  EXPECT_TRUE(coverOption(OptionCaption::kShowCoverImages));
  EXPECT_TRUE(coverOption(OptionCaption::kShowNoCoverAvailableCover));
  // The library file written at exit holds each song once.
  form.CleanUp();
  QFile file(dataFile("Library.db"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().count('\n'), 2);
}

TEST_F(LibraryLayoutWindow, ArtistWithCoverArtSwitchesTheCoverOptionsOffAndFilesByArtist) {
  // The player starts in the stored layout, "Album only".
  TPropertyStorage::WriteInteger(QStringLiteral("SettingsForm"), QStringLiteral("SortIndex"), 8);
  TMainForm form;
  startUp(form);
  ASSERT_EQ(rows(form), QStringList{QStringLiteral("Gold")});

  choose(form, 2);

  EXPECT_EQ(dialog()->LibraryViewMode(), 9);
  EXPECT_EQ(rows(form), QStringList{QStringLiteral("Zefra")});
  EXPECT_EQ(form.libraryControl()->Tree().GetTotalSongCount(), 2);
  EXPECT_TRUE(form.libraryControl()->ShowCovers());
  EXPECT_FALSE(coverOption(OptionCaption::kShowCoverImages));
  EXPECT_FALSE(coverOption(OptionCaption::kShowNoCoverAvailableCover));
}

TEST_F(LibraryLayoutWindow, InALanguageThatRenamesAllTheLibraryHoldsAndWritesEachSongOnce) {
  QDir().mkpath(dataFile("languages"));
  writeFileBytes(dataFile("languages/Test.ini"), "[Other]\r\nAll=<<All>>\r\n");
  TPropertyStorage::WriteString(QStringLiteral("SettingsForm"), QStringLiteral("Language"), QStringLiteral("Test"));
  TMainForm form;
  startUp(form);
  const auto& libraries = form.libraryControl()->Tree().GetLibraries();
  ASSERT_EQ(libraries.Count(), 2);
  EXPECT_EQ(libraries.Strings(0), QStringLiteral("<<All>>"));
  EXPECT_EQ(libraries.Objects(0)->SongCount, 2) << "the shown \"All\" lists the root's songs";

  choose(form, 8);

  EXPECT_EQ(libraries.Count(), 2);
  EXPECT_EQ(rows(form), QStringList{QStringLiteral("Gold")});
  form.CleanUp();
  QFile file(dataFile("Library.db"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().count('\n'), 2);
}

}  // namespace
