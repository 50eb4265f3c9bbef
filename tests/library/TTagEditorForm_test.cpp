// The tag editor over generated MP3 files and a recording partner: what it shows of one song or
// of several, what OK writes into the file and the song, and that every other way out writes
// nothing. SetSong shows the dialog modally, so each test acts from a timer while it is open.

#include "library/TTagEditorForm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "core/TPropertyStorage.h"
#include "library/LibraryCategories.h"
#include "library/TagEditorPartner.h"
#include "tests/library/TaggedSongFiles.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetPictures.h"

namespace {

// Stands in for the partner the dialog asks for the layout and tells about a changed song. It
// moves no song itself: it answers from a field the test sets and keeps the calls in the order
// they came.
class RecordingTagEditorPartner : public TagEditorPartner {
 public:
  // The category and subcategory are where the song stood before the write, not where it belongs
  // now. The song is kept as the shared pointer, so a test can compare it by identity with the one
  // it passed in.
  struct Refiled {
    QString category;
    QString subCategory;
    TSongPtr song;
  };

  int SortMode() const override { return sortMode; }
  // The strings come in by reference and are copied into the record, so they stay valid after the
  // caller's own strings have changed.
  void RefileSong(const QString& oldCategory, const QString& oldSubCategory, const TSongPtr& song) override {
    refiled.push_back({oldCategory, oldSubCategory, song});
  }

  // A test that needs another layout sets this before it opens the dialog.
  int sortMode = kSortArtistAlbumCovers;
  std::vector<Refiled> refiled;
};

// Holds the dialog and what it works on. Members are destroyed in reverse order of declaration, so
// the dialog, declared last, goes first, while the partner, the files and the settings still
// exist.
class TagEditorFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log outlives a single test, so old lines have to go before a test looks for one of its
    // own.
    Log::memory().clear();
    dialog.SetPartner(&partner);
  }
  // Takes the partner away before the members are destroyed, so the dialog holds no pointer to it
  // while it is torn down.
  void TearDown() override { dialog.SetPartner(nullptr); }

  // Looks a widget up by object name and class. A name that is missing or belongs to another class
  // is reported by name. EXPECT is used because ASSERT returns without a value and so works only
  // in void functions.
  template <class Widget>
  Widget* child(const char* name) {
    auto* found = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
  QComboBox* genres() { return child<QComboBox>("GenreComboBox"); }
  // click() emits its signal at once, so the write and the closing have been handled when this
  // returns and the step can end there.
  void ok() { child<QPushButton>("StoreTagsButton")->click(); }

  // Shows the dialog for the song and runs step while it is open; step closes it.
  template <class Step>
  void whileOpen(const TSongPtr& song, bool single, Step step) {
    // The timer has to be started before SetSong, which does not return while the dialog is open.
    // With an interval of 0 it fires as soon as the dialog's own event loop runs. The step is
    // copied into the lambda, but what it captured by reference are locals of the test, alive as
    // long as SetSong blocks.
    QTimer::singleShot(0, &dialog, [this, step] {
      EXPECT_TRUE(dialog.isVisible());
      step();
      // A step that leaves the dialog open would leave SetSong waiting for good. The failure is
      // recorded and the dialog rejected, so the test run goes on.
      if (dialog.isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        dialog.reject();
      }
    });
    // Returns after the step has closed the dialog, so the lines after whileOpen see the finished
    // file and song.
    dialog.SetSong(song, single);
    EXPECT_FALSE(dialog.isVisible());
  }

  // The fields shown lie inside the dialog, none over another, and the rows shown stand together:
  // no empty row where a hidden one would be.
  void expectFieldsApart() {
    QList<QWidget*> fields;
    // Direct children only: a search of the whole tree could also find widgets that belong inside
    // another, such as the line edit of an editable combo box.
    for (QWidget* field : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (field->isVisible() && (qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field))) {
        fields << field;
      }
    }
    // findChildren gives no order by position. Sorted by y, neighbours in the list are neighbours
    // on the screen, which the gap check below relies on.
    std::sort(fields.begin(), fields.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    for (qsizetype i = 1; i < fields.size(); ++i) {
      // Fields with the same y stand side by side in one row, so there is no gap between rows to
      // measure.
      if (fields[i]->y() == fields[i - 1]->y()) continue;
      // QRect::bottom() is the last pixel row inside the field. A field at y 40 with height 20 has
      // its bottom at 59: a next field at 82 gives 23 and passes, one at 83 gives 24 and fails.
      EXPECT_LT(fields[i]->y() - fields[i - 1]->geometry().bottom(), 24)
          << fields[i]->objectName().toStdString() << " far below "
          << fields[i - 1]->objectName().toStdString();
    }
    QList<QWidget*> shown;
    for (QWidget* widget : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // Image1 is the background the other widgets lie on, so it would count as an overlap with
      // them. Labels and buttons are kept in, unlike in the first loop.
      if (widget->isVisible() && widget->objectName() != QLatin1String("Image1")) shown << widget;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(dialog.rect().contains(shown[i]->geometry())) << shown[i]->objectName().toStdString();
      // Starting at i + 1 compares each pair once and no widget with itself.
      for (qsizetype j = i + 1; j < shown.size(); ++j) {
        EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
            << shown[i]->objectName().toStdString() << " over " << shown[j]->objectName().toStdString();
      }
    }
  }

  // The order is title, artist, album, genre, year, track. The artist begins with "The" on
  // purpose: the song turns it into "Lamps, The", so a test can tell the file's text from the
  // song's.
  const FileTags lamps{QStringLiteral("Night Song"),
                       QStringLiteral("The Lamps"),
                       QStringLiteral("Bright"),
                       QStringLiteral("Rock"),
                       1999,
                       7};
  ScopedSettings settings;
  TaggedSongFiles files;
  RecordingTagEditorPartner partner;
  TTagEditorForm dialog;
};

// OK without an edit leaves the file as it was: the song's "Lamps, The" never reaches it.
TEST_F(TagEditorFormTest, OneSongShowsTheFilesOwnTextsAndOkWithoutAnEditKeepsThem) {
  const TSongPtr song = files.Song(QStringLiteral("A/B/lamps.mp3"), lamps);
  // The test rests on the two forms being different. If the song kept "The Lamps", the checks
  // below could not show which of the two the dialog took.
  ASSERT_EQ(song->GetArtist(), QStringLiteral("Lamps, The"));
  whileOpen(song, true, [&] {
    EXPECT_EQ(edit("ArtistEdit")->text(), QStringLiteral("The Lamps"));
    EXPECT_EQ(edit("AlbumEdit")->text(), QStringLiteral("Bright"));
    EXPECT_EQ(edit("TitleEdit")->text(), QStringLiteral("Night Song"));
    EXPECT_EQ(genres()->currentText(), QStringLiteral("Rock"));
    EXPECT_EQ(edit("YearEdit")->text(), QStringLiteral("1999"));
    // The file's track 7 appears with two digits and without the ". " that ends the song's own
    // "07. ".
    EXPECT_EQ(edit("TrackEdit")->text(), QStringLiteral("07"));
    EXPECT_EQ(edit("FileNameEdit")->text(), song->GetFileName());
    // A path can be wider than the field, so the tooltip carries the whole of it.
    EXPECT_EQ(edit("FileNameEdit")->toolTip(), song->GetFileName());
    EXPECT_TRUE(edit("FileNameEdit")->isReadOnly());
    EXPECT_EQ(dialog.focusWidget(), edit("ArtistEdit"));
    EXPECT_EQ(testpictures::Grab(&dialog).size(), QSize(390, 290));
    for (const char* name : {"ArtistEdit", "AlbumEdit", "TitleEdit", "FileNameEdit"}) {
      EXPECT_TRUE(edit(name)->isVisible()) << name;
      EXPECT_EQ(edit(name)->width(), 340) << name;
    }
    EXPECT_TRUE(edit("TrackEdit")->isVisible());
    expectFieldsApart();
    ok();
  });
  EXPECT_FALSE(dialog.Cancelled());
  // Compares the whole set of tags, so an artist written back as "Lamps, The" or a track lost on
  // the way would fail here.
  EXPECT_EQ(ReadFileTags(song->GetFileName()), lamps);
  EXPECT_EQ(song->GetArtist(), QStringLiteral("Lamps, The"));
  EXPECT_EQ(song->GetTitle(), QStringLiteral("Night Song"));
  EXPECT_EQ(song->GetTrack(), QStringLiteral("07. "));
  // The dialog keeps its place on the screen in the settings, so this key has to exist once it has
  // been closed.
  EXPECT_TRUE(settings.store().Document().hasKey(QStringLiteral("TagEditorForm"), QStringLiteral("Top")));
}

// Runs one dialog through songs with listed and unlisted genres in turn, so anything left over
// from one song would show in the next case.
TEST_F(TagEditorFormTest, TheSongsGenreShowsAndOneNotInTheListIsLeftAsItIs) {
  struct Case {
    const char* fileGenre;
    int index;            // the list's entry; 0 is the empty one, -1 a row of the song's own
    const char* shown;    // the combo's text
    const char* written;  // the file's genre after OK
  };
  // A listed genre is matched without regard to case and written back in the list's spelling:
  // "rOCK" selects row 118 and the file ends up with "Rock". An unlisted one such as "Bogus" comes
  // back out of the file as it went in.
  const Case cases[] = {
      {"Rock", 118, "Rock", "Rock"},
      {"rOCK", 118, "Rock", "Rock"},
      {"A Cappella", 1, "A Cappella", "A Cappella"},
      {"Vocal", 148, "Vocal", "Vocal"},
      {"World", -1, "World", "World"},
      {"Bogus", -1, "Bogus", "Bogus"},
      {"Zydeco", -1, "Zydeco", "Zydeco"},
      {"", 0, "", ""},
  };
  // The count without a row of the song's own, with the empty entry at 0 included. The checks for
  // 149 and 150 below start from it.
  ASSERT_EQ(genres()->count(), 149);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileGenre);
    FileTags tags = lamps;
    tags.genre = QString::fromLatin1(c.fileGenre);
    const TSongPtr song = files.Song(QStringLiteral("A/B/genre.mp3"), tags);
    // Taken before the dialog opens, as the value an unlisted genre has to keep in the song.
    const QString songGenre = song->GetGenre();
    whileOpen(song, true, [&] {
      EXPECT_EQ(genres()->currentText(), QString::fromLatin1(c.shown));
      if (c.index >= 0) {
        EXPECT_EQ(genres()->currentIndex(), c.index);
        EXPECT_EQ(genres()->count(), 149) << "no row of its own";
      } else {
        // Listed once, in its alphabetical place among the names.
        const int row = genres()->currentIndex();
        // 149 entries and the song's own row. World, Bogus and Zydeco follow one another and each
        // finds 150, so the row of the song before must be gone by then; the empty genre after
        // them finds 149 again.
        EXPECT_EQ(genres()->count(), 150);
        // The empty entry comes first and sorts before each name, so an own row in its place has a
        // row above it to compare with.
        EXPECT_LT(genres()->itemText(row - 1).compare(c.shown, Qt::CaseInsensitive), 0);
        // A genre that sorts behind the last name has no row below it.
        if (row + 1 < genres()->count())
          EXPECT_GT(genres()->itemText(row + 1).compare(c.shown, Qt::CaseInsensitive), 0);
      }
      ok();
    });
    EXPECT_EQ(ReadFileTags(song->GetFileName()).genre, QString::fromLatin1(c.written));
    // A genre the list lacks stays in the song too.
    EXPECT_EQ(song->GetGenre(), c.index < 0 ? songGenre : QString::fromLatin1(c.written));
  }
}

// The first song's own genre is no choice: the further songs keep theirs.
TEST_F(TagEditorFormTest, AGenreTheListLacksIsNotGivenToTheFurtherSongs) {
  partner.sortMode = kSortArtistAlbum;
  FileTags firstTags = lamps;
  firstTags.genre = QStringLiteral("World");
  const TSongPtr first = files.Song(QStringLiteral("A/B/first.mp3"), firstTags);
  FileTags secondTags = lamps;
  secondTags.genre = QStringLiteral("Pop");
  const TSongPtr second = files.Song(QStringLiteral("A/C/second.mp3"), secondTags);
  // Opened for several songs, as the false says. "World" is on show because it is the first song's
  // genre, not because it was chosen.
  whileOpen(first, false, [&] {
    EXPECT_EQ(genres()->currentText(), QStringLiteral("World"));
    ok();
  });
  // Points the closed dialog at the next song. Its fields still hold what OK left in them, and
  // StoreTagsButtonClick writes from those fields.
  dialog.SetTargetSong(second);
  EXPECT_TRUE(dialog.StoreTagsButtonClick());
  EXPECT_EQ(ReadFileTags(first->GetFileName()).genre, QStringLiteral("World"));
  // The combo box still says "World" at this moment, yet the second file keeps "Pop".
  EXPECT_EQ(ReadFileTags(second->GetFileName()).genre, QStringLiteral("Pop"));
}

// Several songs share only the fields their layout does not file them by.
TEST_F(TagEditorFormTest, SeveralSongsHideTheRowsTheyDoNotShare) {
  // The two flags for artist and album say which of these rows is to be seen with this layout.
  struct Case {
    int layout;
    bool single;
    bool artist;
    bool album;
  };
  // With several songs the album layout shows the album row and hides the artist, the two artist
  // layouts do the reverse, and the artist and album layout shows both. The last case uses the
  // album layout again with a single song, where both rows are back.
  const Case cases[] = {{kSortAlbumOnly, false, false, true},
                        {kSortArtistOnly, false, true, false},
                        {kSortArtistCovers, false, true, false},
                        {kSortArtistAlbum, false, true, true},
                        {kSortAlbumOnly, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << (c.single ? " one song" : " several"));
    // Set before the dialog opens, because the choice of rows depends on it.
    partner.sortMode = c.layout;
    const TSongPtr song = files.Song(QStringLiteral("A/B/rows.mp3"), lamps);
    whileOpen(song, c.single, [&] {
      EXPECT_EQ(edit("ArtistEdit")->isVisible(), c.artist);
      EXPECT_EQ(child<QLabel>("Label2")->isVisible(), c.artist);
      EXPECT_EQ(edit("AlbumEdit")->isVisible(), c.album);
      EXPECT_EQ(child<QLabel>("Label1")->isVisible(), c.album);
      // Asked for as plain QWidget, since the list mixes line edits with the labels that go with
      // them.
      for (const char* name : {"TitleEdit", "FileNameEdit", "TrackEdit", "Label3", "Label6", "Label7"}) {
        EXPECT_EQ(child<QWidget>(name)->isVisible(), c.single) << name;
      }
      EXPECT_TRUE(genres()->isVisible());
      EXPECT_TRUE(edit("YearEdit")->isVisible());
      // The focus goes to the topmost of the two rows that is shown; a hidden artist field could
      // not take it.
      EXPECT_EQ(dialog.focusWidget(), edit(c.artist ? "ArtistEdit" : "AlbumEdit"));
      // The dialog keeps its size when rows are hidden. The remaining rows have to close up, which
      // expectFieldsApart checks.
      EXPECT_EQ(testpictures::Grab(&dialog).size(), QSize(390, 290));
      expectFieldsApart();
      // What a hidden row holds is not written, whatever it says.
      edit("ArtistEdit")->setText(QStringLiteral("Typed Artist"));
      edit("AlbumEdit")->setText(QStringLiteral("Typed Album"));
      ok();
    });
    const FileTags written = ReadFileTags(song->GetFileName());
    // Both fields were filled above, so the file's old text here means that the hidden row was
    // skipped.
    EXPECT_EQ(written.artist, c.artist ? QStringLiteral("Typed Artist") : lamps.artist);
    EXPECT_EQ(written.album, c.album ? QStringLiteral("Typed Album") : lamps.album);
  }
}

TEST_F(TagEditorFormTest, EveryWayOutButOkWritesNothing) {
  const TSongPtr song = files.Song(QStringLiteral("A/B/cancel.mp3"), lamps);
  // The raw bytes are compared, not the tags: a save that wrote the same tags again could still
  // change the file.
  const QByteArray before = readFileBytes(song->GetFileName());
  using Way = void (*)(TTagEditorForm&);
  // The lambdas capture nothing, so they convert to plain function pointers and can share one
  // table. Each gets the dialog as its argument.
  const std::pair<const char*, Way> ways[] = {
      {"Esc", [](TTagEditorForm& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); }},
      {"close button", [](TTagEditorForm& d) { d.findChild<QToolButton*>("CloseButton")->click(); }},
      {"Cancel", [](TTagEditorForm& d) { d.findChild<QPushButton*>("cancelButton")->click(); }},
      {"a click on the background",
       [](TTagEditorForm& d) {
         QWidget* background = d.findChild<QLabel*>("Image1");
         // Given in the background's own coordinates. The event goes straight to the label, so no
         // lookup by position decides who gets it.
         const QPoint at(8, 150);
         for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
           // Qt lists the buttons held after the event: the left one is down after the press and
           // no longer after the release.
           const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
           QMouseEvent event(type, at, background->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
           QCoreApplication::sendEvent(background, &event);
         }
       }},
      {"the window's close", [](TTagEditorForm& d) { d.close(); }},
  };
  for (const auto& [name, way] : ways) {
    SCOPED_TRACE(name);
    // Cleared in each round, or the log line of the way before would satisfy the check at the end.
    Log::memory().clear();
    // A structured binding cannot be captured by a default capture in C++17, so the function
    // pointer is copied into a capture of its own.
    whileOpen(song, true, [&, way = way] {
      // Two real changes, one of them an emptied field, so there is something that a wrong way out
      // would write.
      edit("ArtistEdit")->setText(QStringLiteral("Changed"));
      edit("TitleEdit")->setText(QString());
      way(dialog);
    });
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(readFileBytes(song->GetFileName()), before);
    EXPECT_EQ(song->GetArtist(), QStringLiteral("Lamps, The"));
    EXPECT_EQ(song->GetTitle(), QStringLiteral("Night Song"));
    EXPECT_TRUE(partner.refiled.empty());
    // The five ways differ in how they begin, but each has to pass through the close step that
    // logs this line.
    EXPECT_TRUE(LogContains(QStringLiteral("TagEditorForm: FormCloseQuery")));
  }
}

// Types a year and a track into the same starting file and compares both places they go to: the
// number in the file and the padded text in the song.
TEST_F(TagEditorFormTest, OkTakesTheYearOnlyAsAWholeNumberAndTheTrackByItsRule) {
  struct Case {
    const char* year;
    const char* track;
    unsigned fileYear;
    const char* songYear;
    unsigned fileTrack;
    const char* songTrack;
  };
  // "99x" and an empty year leave 1980 alone, while "7" becomes 7 in the file and "0007" in the
  // song. Of "7/12" the file gets 7 and the song keeps the total as "07/12. ". An empty track or
  // "0" leaves 3 in place, but "x" has no digits and gives 0 and "00. ".
  const Case cases[] = {
      {"1999", "7/12", 1999, "1999", 7, "07/12. "}, {"99x", "12", 1980, "1980", 12, "12. "},
      {"", "0", 1980, "1980", 3, "03. "},           {"7", "", 7, "0007", 3, "03. "},
      {"2004", "x", 2004, "2004", 0, "00. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.year << " / " << c.track);
    FileTags tags = lamps;
    // 1980 and 3 are not typed in any case, so finding them afterwards means the field was left
    // alone.
    tags.year = 1980;
    tags.track = 3;
    const TSongPtr song = files.Song(QStringLiteral("A/B/year.mp3"), tags);
    whileOpen(song, true, [&] {
      edit("YearEdit")->setText(QString::fromLatin1(c.year));
      edit("TrackEdit")->setText(QString::fromLatin1(c.track));
      ok();
    });
    const FileTags written = ReadFileTags(song->GetFileName());
    EXPECT_EQ(written.year, c.fileYear);
    EXPECT_EQ(song->GetYear(), QString::fromLatin1(c.songYear));
    EXPECT_EQ(written.track, c.fileTrack);
    EXPECT_EQ(song->GetTrack(), QString::fromLatin1(c.songTrack));
  }
}

// A track left as it was shown stays as it was, even one without digits.
TEST_F(TagEditorFormTest, ATrackLeftAsShownIsNotRewritten) {
  FileTags tags = lamps;
  tags.track = 0;
  const TSongPtr song = files.Song(QStringLiteral("A/B/untracked.mp3"), tags);
  // Set in the song alone; the file holds track 0.
  song->SetTrack(QStringLiteral("??. "));
  whileOpen(song, true, [&] {
    EXPECT_EQ(edit("TrackEdit")->text(), QStringLiteral("??"));
    ok();
  });
  // A typed text without digits turns into "00. ", as the test above shows for "x". The same kind
  // of text left untouched must not go through that rule.
  EXPECT_EQ(song->GetTrack(), QStringLiteral("??. "));
  EXPECT_EQ(ReadFileTags(song->GetFileName()).track, 0u);
}

TEST_F(TagEditorFormTest, AnEmptyTitleIsATitleOfItsOwn) {
  const TSongPtr song = files.Song(QStringLiteral("A/B/title.mp3"), lamps);
  whileOpen(song, true, [&] {
    edit("TitleEdit")->clear();
    ok();
  });
  // An empty title is written as such, unlike an empty year or track, which leaves the old value.
  // QString() compares equal to any empty string, so null or empty makes no difference here.
  EXPECT_EQ(ReadFileTags(song->GetFileName()).title, QString());
  EXPECT_EQ(song->GetTitle(), QString());
}

// The song list's "all songs": the dialog shows the first song, OK writes it, and each further
// song gets the same shared fields with the dialog closed, never the first one's title or track.
TEST_F(TagEditorFormTest, AllSongsGetTheSharedFieldsButKeepTheirTitleAndTrack) {
  partner.sortMode = kSortArtistAlbum;
  const TSongPtr first = files.Song(QStringLiteral("A/B/first.mp3"), lamps);
  const FileTags secondTags{QStringLiteral("Second Song"),
                            QStringLiteral("Other"),
                            QStringLiteral("Elsewhere"),
                            QStringLiteral("Pop"),
                            1970,
                            4};
  const TSongPtr second = files.Song(QStringLiteral("A/C/second.mp3"), secondTags);
  whileOpen(first, false, [&] {
    // Artist, genre and year are edited and the album is not. The album field is on show in this
    // layout, so its text "Bright" still goes to the second song.
    edit("ArtistEdit")->setText(QStringLiteral("The Dots"));
    genres()->setCurrentText(QStringLiteral("Jazz"));
    edit("YearEdit")->setText(QStringLiteral("2004"));
    ok();
  });
  EXPECT_FALSE(dialog.Cancelled());
  dialog.SetTargetSong(second);
  EXPECT_TRUE(dialog.StoreTagsButtonClick());
  EXPECT_FALSE(dialog.isVisible());

  // The title and the track come from each song's own tags, the other four fields from the dialog.
  const FileTags expected[] = {
      {lamps.title, QStringLiteral("The Dots"), lamps.album, QStringLiteral("Jazz"), 2004, lamps.track},
      {secondTags.title, QStringLiteral("The Dots"), lamps.album, QStringLiteral("Jazz"), 2004,
       secondTags.track}};
  EXPECT_EQ(ReadFileTags(first->GetFileName()), expected[0]);
  EXPECT_EQ(ReadFileTags(second->GetFileName()), expected[1]);
  // The file holds "The Dots" as typed; the song turns it into its display form by itself.
  EXPECT_EQ(second->GetArtist(), QStringLiteral("Dots, The"));
  EXPECT_EQ(second->GetTitle(), QStringLiteral("Second Song"));
  EXPECT_EQ(second->GetTrack(), QStringLiteral("04. "));
  EXPECT_EQ(second->GetYear(), QStringLiteral("2004"));
  EXPECT_EQ(second->GetGenre(), QStringLiteral("Jazz"));

  // Each was filed again from where it stood before.
  ASSERT_EQ(partner.refiled.size(), 2u);
  // The category is the artist as the song displayed it before the write, so it has to be taken
  // before the song changes.
  EXPECT_EQ(partner.refiled[0].category, QStringLiteral("Lamps, The"));
  EXPECT_EQ(partner.refiled[0].subCategory, QStringLiteral("Bright"));
  EXPECT_EQ(partner.refiled[0].song, first);
  EXPECT_EQ(partner.refiled[1].category, QStringLiteral("Other"));
  EXPECT_EQ(partner.refiled[1].subCategory, QStringLiteral("Elsewhere"));
  EXPECT_EQ(partner.refiled[1].song, second);
}

TEST_F(TagEditorFormTest, AWriteTheFileRefusesFilesNothingAgain) {
  // 3000 times the letter n holds no MPEG frame, so this cannot be opened as an MP3 although the
  // name says so.
  const QString noise = files.music.bytes(QStringLiteral("A/B/noise.mp3"), QByteArray(3000, 'n'));
  const auto song =
      std::make_shared<TSong>(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("B"), noise,
                              QStringLiteral("Pop"), QString(), QString(), QStringLiteral("Rock"), 0, 0);
  // The dialog has not been opened here: a target song is enough for StoreTagsButtonClick to try
  // the write.
  dialog.SetTargetSong(song);
  EXPECT_FALSE(dialog.StoreTagsButtonClick());
  // A song that was not written has not moved, so the partner must not hear of it.
  EXPECT_TRUE(partner.refiled.empty());
  EXPECT_EQ(readFileBytes(noise), QByteArray(3000, 'n'));
  EXPECT_EQ(song->GetArtist(), QStringLiteral("A"));
}

}  // namespace
