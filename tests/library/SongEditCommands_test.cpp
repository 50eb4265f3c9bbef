// The song editing commands through a window stand-in that records what they
// ask of it, over generated song files: tag edits with the real dialog answered
// as an operator would, deleting, ratings, covers, the library's menu and the
// move to another root.

#include "library/SongEditCommands.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "library/EmbeddedCover.h"
#include "library/LibraryEditPartners.h"
#include "library/LibraryEdits.h"
#include "library/TCoverHandler.h"
#include "library/TagAccess.h"
#include "platform/tags/TagFile.h"
#include "tests/library/FakeSongEditWindow.h"
#include "tests/library/LibraryTestTarget.h"
#include "tests/library/TagTestFiles.h"

namespace {

// Plays the rest of the program for both LibraryEdits and SongEditCommands. A test sets the
// answers in the public fields beforehand and reads the recorded calls from them afterwards.
class CountingEditPartners : public LibraryEditPartners {
 public:
  int sortMode = 1;
  // Null until a test sets it, so no song of the library counts as the playing one.
  TSongPtr playing;
  bool answer = true;
  QStringList dequeued;
  // Only counts the requests to write the library; no library file is written.
  int exports = 0;

  int SortMode() const override { return sortMode; }
  // Reads the option at each call, so a test that switches it after SetUp is followed at once.
  bool UseTags() const override { return OptionFlags::isPropertyOn(OptionCaption::kUseId3TagsIfAvailable); }
  // Compares the shared objects, not their paths: another TSong of the same file would not count
  // as playing.
  bool IsCurrentSong(const TSongPtr& song) override { return song == playing; }
  // Keeps the path as text, so the record holds even after the song has left the library.
  void RemoveFromQueue(const TSongPtr& song) override { dequeued << song->GetFileName(); }
  bool Confirm(const QString&) override { return answer; }
  void ExportLibrary() override { ++exports; }
};

// Answers the next modal dialog once it is up; false when none came in time.
class ModalAnswer {
 public:
  // Has to be made before the command that opens the dialog: the command does not return until the
  // dialog is closed, and the timer ticks inside the dialog's own event loop. One object answers
  // one dialog.
  explicit ModalAnswer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
    // The connection ends with timer_, a member of this object, so the captured this cannot be
    // used after its end.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || answered_) return;
      // Set before the answer runs, because the timer goes on ticking: an answer that lets events
      // through would otherwise be started a second time on the same dialog.
      answered_ = true;
      answer_(modal);
    });
    timer_.start(10);
  }
  // Tests assert this right after the command, since checks that nothing changed would also pass
  // if no dialog had come up.
  bool answered() const { return answered_; }

 private:
  std::function<void(QWidget*)> answer_;
  QTimer timer_;
  bool answered_ = false;
};

// The dialog must hold a button of this object name, as findChild gives null for an unknown one.
// click() goes the way of a real press and does nothing on a disabled button.
void pressOk(QWidget* dialog) {
  dialog->findChild<QAbstractButton*>(QStringLiteral("StoreTagsButton"))->click();
}

// Opens the file anew at each call, so it tells what was written to disk and not what the TSong
// holds in memory.
QString artistTag(const QString& path) { return TagFile(path, TagFile::Access::Read).artist(); }

// Runs the real commands, library edits and cover handler over a recording library, window and
// partners. The members stand in the order they need each other: edits is built from library and
// partners, commands from nearly all of them, so commands comes last and is destroyed first.
class SongEditCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Holds just the four options switched in these tests. The one for embedded covers is not set
    // here; the cover tests that need it turn it on themselves.
    options = std::make_unique<TOptionListModel>(
        QStringList{OptionCaption::kShowRightClickMenu, OptionCaption::kEnableDeselectAllMenu,
                    OptionCaption::kShowEmbeddedCoverImages, OptionCaption::kUseId3TagsIfAvailable});
    // Handing each text back unchanged keeps the rows in the wording of their captions.
    options->TranslateRows([](const QString& text) { return text; });
    OptionFlags::setProperty(OptionCaption::kShowRightClickMenu, true);
    OptionFlags::setProperty(OptionCaption::kEnableDeselectAllMenu, true);
    OptionFlags::setProperty(OptionCaption::kUseId3TagsIfAvailable, true);
    // The log in memory is shared by the tests of a run; emptied here, it lets LogContains find
    // only what the present test caused.
    Log::memory().clear();
  }
  // Runs before the fixture's members are destroyed, so the option list goes ahead of the commands
  // and the library.
  void TearDown() override { options.reset(); }

  // A generated song file filed in the library and shown in the song list.
  TSongPtr song(const QString& relative, const QString& artist = QStringLiteral("Zefra")) {
    // Only the relative path reaches the file's making. The artist goes to the TSong and to its
    // place in the library, so a test that needs a certain artist tag in the file has to write it
    // itself.
    const QString path = music.song(relative);
    auto made = std::make_shared<TSong>("Alive", artist, "Live", path, "Rock", "2001", "01. ", "Rock", 3, 0);
    // Library, song list, history and played list share this one object: an edit of it shows in
    // each of them, and a deletion has to take it out of each.
    library.AddSong(artist, QStringLiteral("Live"), made, false);
    window.songList.push_back(made);
    window.history << made;
    window.played << made;
    return made;
  }

  // Declared first, so it is in place before the other members are built and outlives them.
  ScopedDataDir data;
  std::unique_ptr<TOptionListModel> options;
  MusicFolder music;
  RecordingTarget library;
  CountingEditPartners partners;
  LibraryEdits edits{library, partners};
  TCoverHandler covers;
  FakeSongEditWindow window;
  SongEditCommands commands{window, library, edits, partners, covers};
};

// --- Tags -----------------------------------------------------------------------

TEST_F(SongEditCommandsTest, ATagEditOfAFileWithoutTagsShowsTheBalloonAndNoDialog) {
  // No ModalAnswer is set up here: an editor that opened after all would wait for an answer that
  // never comes.
  window.selected = song(QStringLiteral("a.wma"));
  commands.menuChangeID3TagsClick();
  ASSERT_EQ(window.balloons.size(), 1u);
  EXPECT_EQ(window.balloons[0].title, QStringLiteral("Change ID3 tags"));
  // The type between the angle brackets is the ending of the song's own file name.
  EXPECT_EQ(window.balloons[0].text, QStringLiteral("You cannot change ID3 tags on files of type<.wma>"));
  EXPECT_EQ(window.balloons[0].ms, 20000);
  EXPECT_EQ(window.tagEditorRequests, 0);
}

TEST_F(SongEditCommandsTest, AllSongsEditsTheTaggableFilesOnlyAndWritesTheLibraryOnce) {
  const TSongPtr first = song(QStringLiteral("one.mp3"));
  // Stands between the two mp3 files on purpose: the new artist in three.mp3 shows that the
  // command steps over a file it cannot tag and does not stop there.
  const TSongPtr wma = song(QStringLiteral("two.wma"));
  const TSongPtr last = song(QStringLiteral("three.mp3"));
  const QByteArray wmaBytes = readFileBytes(wma->GetFileName());
  ModalAnswer answer([](QWidget* dialog) {
    dialog->findChild<QLineEdit*>(QStringLiteral("ArtistEdit"))->setText(QStringLiteral("Nova"));
    pressOk(dialog);
  });
  commands.EditID3Tagforallsongs1Click();
  ASSERT_TRUE(answer.answered());
  EXPECT_EQ(artistTag(first->GetFileName()), QStringLiteral("Nova"));
  EXPECT_EQ(artistTag(last->GetFileName()), QStringLiteral("Nova"));
  EXPECT_EQ(last->GetArtist(), QStringLiteral("Nova"));
  EXPECT_EQ(readFileBytes(wma->GetFileName()), wmaBytes);
  EXPECT_EQ(wma->GetArtist(), QStringLiteral("Zefra"));
  EXPECT_EQ(partners.exports, 1);
  // Back at zero, each update begun on the library has also been ended, with the skipped file
  // among the songs too.
  EXPECT_EQ(library.updateDepth, 0);
  // Two songs were edited, but only the last is shown. Nothing is selected in this test, so the
  // command takes its songs from the song list.
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_EQ(window.shown[0].song, last);
  EXPECT_EQ(window.shown[0].category, QStringLiteral("Nova")) << "shown where it is filed now";
}

// Every way out of the editor but OK leaves files and library alone, for one song and for all.
TEST_F(SongEditCommandsTest, LeavingTheEditorAnyOtherWayThanOkChangesNothing) {
  const TSongPtr a = song(QStringLiteral("a.mp3"));
  const TSongPtr b = song(QStringLiteral("b.mp3"));
  // Needed by the single edit; the edit of all songs takes a and b from the song list.
  window.selected = a;
  const QByteArray aBytes = readFileBytes(a->GetFileName());
  const QByteArray bBytes = readFileBytes(b->GetFileName());
  const std::pair<const char*, std::function<void(QWidget*)>> ways[] = {
      {"Esc", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }},
      {"close", [](QWidget* d) { d->close(); }},
      {"Cancel", [](QWidget* d) { d->findChild<QAbstractButton*>(QStringLiteral("cancelButton"))->click(); }},
      {"close button",
       [](QWidget* d) { d->findChild<QAbstractButton*>(QStringLiteral("CloseButton"))->click(); }},
  };
  for (const auto& [name, leave] : ways) {
    // The eight runs share the same two files and counters, so a change made by one way out would
    // also show in the runs after it.
    for (bool single : {true, false}) {
      SCOPED_TRACE(std::string(name) + (single ? " single" : " all"));
      ModalAnswer answer([&](QWidget* dialog) {
        // A new artist is typed first, so that there is an edit to lose; leaving an untouched
        // editor would prove little.
        dialog->findChild<QLineEdit*>(QStringLiteral("ArtistEdit"))->setText(QStringLiteral("Nova"));
        leave(dialog);
      });
      single ? commands.menuChangeID3TagsClick() : commands.EditID3Tagforallsongs1Click();
      ASSERT_TRUE(answer.answered());
      EXPECT_EQ(readFileBytes(a->GetFileName()), aBytes);
      EXPECT_EQ(readFileBytes(b->GetFileName()), bBytes);
      EXPECT_EQ(a->GetArtist(), QStringLiteral("Zefra"));
      EXPECT_EQ(partners.exports, 0);
      EXPECT_EQ(library.updateDepth, 0);
    }
  }
}

TEST_F(SongEditCommandsTest, WithoutTagFilingTheEditWritesTheFileButNeitherSortsNorWritesTheLibrary) {
  // The partners' UseTags follows this option, so LibraryEdits sees it off as well.
  OptionFlags::setProperty(OptionCaption::kUseId3TagsIfAvailable, false);
  window.selected = song(QStringLiteral("a.mp3"));
  ModalAnswer answer([](QWidget* dialog) {
    dialog->findChild<QLineEdit*>(QStringLiteral("TitleEdit"))->setText(QStringLiteral("Bright"));
    pressOk(dialog);
  });
  commands.menuChangeID3TagsClick();
  ASSERT_TRUE(answer.answered());
  // Read from the file, since the tag is written there even when the library does not file songs
  // by their tags.
  EXPECT_EQ(TagFile(window.selected->GetFileName(), TagFile::Access::Read).title(), QStringLiteral("Bright"));
  EXPECT_EQ(library.sorts, 0);
  EXPECT_EQ(partners.exports, 0);
  ASSERT_EQ(window.shown.size(), 1u) << "the song stays marked";
  EXPECT_EQ(window.shown[0].song, window.selected);
}

TEST_F(SongEditCommandsTest, OkWithoutAnEditKeepsTheFilesArtistAndTheRowsDisplayForm) {
  // The library's form of the name, with the article at the end; the file gets "The Lamps" below,
  // as tags usually have it.
  const TSongPtr lamps = song(QStringLiteral("lamps.mp3"), QStringLiteral("Lamps, The"));
  {
    // The block closes the tag file before the editor opens the same file.
    TagFile tags(lamps->GetFileName());
    tags.setArtist(QStringLiteral("The Lamps"));
    ASSERT_TRUE(tags.save());
  }
  window.selected = lamps;
  ModalAnswer answer(pressOk);
  commands.menuChangeID3TagsClick();
  ASSERT_TRUE(answer.answered());
  // The artist was not touched in the editor, so neither form may replace the other: storing the
  // row's text would put "Lamps, The" into the file, and taking over the tag would turn the row
  // into "The Lamps".
  EXPECT_EQ(artistTag(lamps->GetFileName()), QStringLiteral("The Lamps"));
  EXPECT_EQ(lamps->GetArtist(), QStringLiteral("Lamps, The"));
  // OK counts as an edit even with nothing changed, so the library is written once.
  EXPECT_EQ(partners.exports, 1);
}

TEST_F(SongEditCommandsTest, RenameFollowsTheNewNameAndShowsTheSongAgain) {
  window.selected = song(QStringLiteral("Song.mp3"));
  ModalAnswer answer([](QWidget* dialog) {
    dialog->findChild<QLineEdit*>(QStringLiteral("NewNameEdit"))->setText(QStringLiteral("New.mp3"));
    // This dialog is confirmed by a button of another name than the tag editor's, so pressOk does
    // not serve here.
    dialog->findChild<QAbstractButton*>(QStringLiteral("SpeedButton1"))->click();
  });
  commands.RenameFile1Click();
  ASSERT_TRUE(answer.answered());
  // window.selected is still the same TSong; the rename changes the path inside it, so whoever
  // holds the song sees the new name.
  EXPECT_EQ(window.selected->GetFileName(), music.path(QStringLiteral("New.mp3")));
  EXPECT_TRUE(QFile::exists(music.path(QStringLiteral("New.mp3"))));
  EXPECT_EQ(window.focusBacks, 1);
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_EQ(partners.exports, 0) << "a rename leaves the library file to the exit";
}

// --- Deleting -------------------------------------------------------------------

TEST_F(SongEditCommandsTest, DeletingASongWhoseFileIsGoneStillTakesItOut) {
  const TSongPtr gone = song(QStringLiteral("gone.mp3"));
  const TSongPtr stays = song(QStringLiteral("stays.mp3"));
  // Removed behind the library's back: the command finds no file to delete, and still has to take
  // the song out of every list.
  QFile::remove(gone->GetFileName());
  window.selected = gone;
  commands.Delete1Click();
  EXPECT_EQ(window.questions, QStringList{QStringLiteral("Do you really want to delete this song?")});
  EXPECT_FALSE(library.GetSong(gone->GetFileName()));
  EXPECT_FALSE(window.history.contains(gone));
  EXPECT_FALSE(window.played.contains(gone));
  // The other song shows that only the deleted one leaves the history, not the whole of it.
  EXPECT_TRUE(window.history.contains(stays));
  // The queue is told even though the file was already gone.
  EXPECT_EQ(partners.dequeued, QStringList{gone->GetFileName()});
  EXPECT_EQ(window.selectionClears, 1);
  EXPECT_EQ(partners.exports, 1);
}

TEST_F(SongEditCommandsTest, NoToTheBoxDeletesNothing) {
  window.selected = song(QStringLiteral("a.mp3"));
  window.answerYes = false;
  commands.Delete1Click();
  // The same No answers both commands, so the file and the one filed entry must outlast the single
  // deletion and Delete all.
  commands.Deleteall1Click();
  EXPECT_TRUE(QFile::exists(window.selected->GetFileName()));
  EXPECT_EQ(library.filed.size(), 1u);
  EXPECT_EQ(partners.exports, 0);
}

// The playing song and a file that cannot be deleted keep file and entry, alone or among others.
TEST_F(SongEditCommandsTest, ThePlayingSongAndAnUndeletableFileStay) {
  const TSongPtr playing = song(QStringLiteral("playing.mp3"));
  // In a folder of its own, as the right to delete a file belongs to its folder: this one can be
  // closed while the free song's folder stays open.
  const TSongPtr locked = song(QStringLiteral("locked/locked.mp3"));
  const TSongPtr free = song(QStringLiteral("free.mp3"));
  partners.playing = playing;
  // A folder that takes no changes: its file cannot be deleted. The free song's folder takes them.
  // As root, who may change anything, this thread acts as "nobody" meanwhile.
  const QByteArray lockedFolder = QFile::encodeName(QFileInfo(locked->GetFileName()).path());
  const QByteArray root = QFile::encodeName(music.root());
  const QByteArray base = QFile::encodeName(QFileInfo(music.root()).path());
  // Lets another user pass through the folder above the root; otherwise "nobody" could not reach
  // free.mp3 either.
  chmod(base.constData(), 0755);
  // Anyone may delete files directly in the root. That covers playing.mp3 too, so it stays only
  // because the command spares the playing song.
  chmod(root.constData(), 0777);
  // The folder can still be read and entered, but no entry can be taken out of it.
  chmod(lockedFolder.constData(), 0555);
  const bool asNobody = geteuid() == 0;
  // Changes the user for this thread's file access only. On Linux, leaving user 0 this way also
  // drops the rights that let root pass over folder permissions, without which the closed folder
  // would not stop the deletion.
  if (asNobody) setfsuid(65534);
  window.selected = playing;
  commands.Delete1Click();
  window.selected = locked;
  commands.Delete1Click();
  // The song list still holds all three songs here, with free.mp3 last, behind the two that stay.
  commands.Deleteall1Click();
  // Taken back before the folders' permissions are restored, since only their owner or root may
  // change those.
  if (asNobody) setfsuid(0);
  // Writable again, or the temporary folder could not be cleared away with the file in it.
  chmod(lockedFolder.constData(), 0755);
  chmod(root.constData(), 0755);
  for (const TSongPtr& kept : {playing, locked}) {
    EXPECT_TRUE(QFile::exists(kept->GetFileName())) << kept->GetFileName().toStdString();
    EXPECT_EQ(library.GetSong(kept->GetFileName()), kept);
    EXPECT_TRUE(window.history.contains(kept));
  }
  EXPECT_FALSE(QFile::exists(free->GetFileName())) << "Delete all goes on past the songs that stay";
  EXPECT_FALSE(library.GetSong(free->GetFileName()));
  EXPECT_TRUE(LogContains(QStringLiteral("plays - not deleted")));
  EXPECT_TRUE(LogContains(QStringLiteral("Unable to delete file <") + locked->GetFileName()));
  EXPECT_EQ(partners.exports, 1) << "only Delete all changed the library, and it writes once";
}

// --- Ratings --------------------------------------------------------------------

TEST_F(SongEditCommandsTest, RatingFollowsTheMenuOptionAndTheFileType) {
  const TSongPtr mp3 = song(QStringLiteral("a.mp3"));
  // Starts from 4 in both file and song, so that a rating of 0 can be told from a command that did
  // nothing.
  ASSERT_TRUE(WriteRatingTag(*mp3, 4));
  window.selected = mp3;

  OptionFlags::setProperty(OptionCaption::kShowRightClickMenu, false);
  commands.songRatingClick(0);
  EXPECT_EQ(mp3->GetRating(), 4) << "without the menu option nothing";
  EXPECT_EQ(window.playlistRefreshes, 0);

  OptionFlags::setProperty(OptionCaption::kShowRightClickMenu, true);
  commands.songRatingClick(0);
  EXPECT_EQ(mp3->GetRating(), 0);
  // Read afresh from the file: a rating of 0 is written as a byte of 0, not merely noted in the
  // song.
  EXPECT_EQ(TagFile(mp3->GetFileName(), TagFile::Access::Read).ratingByte(), 0);
  EXPECT_EQ(window.songListRepaints, 1);
  EXPECT_EQ(window.playlistRefreshes, 1);

  window.selected = song(QStringLiteral("b.flac"));
  commands.songRatingClick(5);
  ASSERT_EQ(window.balloons.size(), 1u);
  EXPECT_EQ(window.balloons[0].title, QStringLiteral("Change ratings"));
  EXPECT_EQ(window.balloons[0].ms, 20000);
  // The 5 asked for is not taken over in memory either, since the file type cannot store it.
  EXPECT_EQ(window.selected->GetRating(), 0);
}

// --- Covers ---------------------------------------------------------------------

QImage picture(int width, int height, QColor colour) {
  // A new QImage holds whatever was in its memory until fill gives every pixel the colour.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

TEST_F(SongEditCommandsTest, ABitmapBecomesTheSongsCoverAndA400Thumbnail) {
  window.selected = song(QStringLiteral("a.mp3"));
  const TSongPtr other = song(QStringLiteral("b.mp3"));
  window.coverFile = music.path(QStringLiteral("picked.bmp"));
  // Neither square nor a JPEG. The cover keeps 640 by 300, while the thumbnail is a full 400 by
  // 400; scaling in proportion would give a height of about 188.
  ASSERT_TRUE(picture(640, 300, Qt::red).save(window.coverFile, "BMP"));
  commands.AddCoverArtClick();
  QImageReader cover(window.selected->GetSongCover());
  // The format comes from the picture's data, so a bitmap merely copied under the cover's name
  // would not pass.
  EXPECT_EQ(cover.format(), "jpeg");
  EXPECT_EQ(cover.size(), QSize(640, 300));
  QImageReader thumb(window.selected->GetSongThumb());
  EXPECT_EQ(thumb.format(), "jpeg");
  EXPECT_EQ(thumb.size(), QSize(400, 400));
  EXPECT_FALSE(QFile::exists(other->GetSongCover()));
  EXPECT_EQ(window.queueUpdateDepth, 0);
  EXPECT_EQ(library.updateDepth, 0);
}

TEST_F(SongEditCommandsTest, AFoundCoverForAllSongsIsEmbeddedInEveryMp3WhenEmbeddedCoversShow) {
  OptionFlags::setProperty(OptionCaption::kShowEmbeddedCoverImages, true);
  const TSongPtr a = song(QStringLiteral("album/a.mp3"));
  const TSongPtr b = song(QStringLiteral("album/b.mp3"));
  const TSongPtr flac = song(QStringLiteral("album/c.flac"));
  window.selected = a;
  // Stores nothing yet: it starts a search for the selected song's artist and album and remembers
  // the song and the scope until a picture is found.
  commands.FindCoverArtClick(SongEditCommands::CoverScope::AllSongs);
  EXPECT_EQ(window.coverSearches, QStringList{QStringLiteral("Zefra/Live")});
  ASSERT_EQ(commands.CoverChoice(), SongEditCommands::kCoverForAllSongs);
  window.selected.reset();  // the choice holds its own song
  window.foundCover = picture(300, 300, Qt::blue);
  // The pending choice is cleared before the picture is stored, and both mp3 files still get it:
  // storing goes by the song kept from the search and by its own argument.
  commands.ClearCoverChoice();
  commands.StoreChosenCover(true);
  for (const TSongPtr& mp3 : {a, b}) {
    QImage embedded;
    EXPECT_TRUE(GetEmbeddedCover(mp3.get(), embedded)) << mp3->GetFileName().toStdString();
    EXPECT_EQ(embedded.size(), QSize(300, 300));
  }
  QImage none;
  // The flac file is passed over, and no picture file is put beside the songs in its place.
  EXPECT_FALSE(GetEmbeddedCover(flac.get(), none));
  EXPECT_FALSE(QFile::exists(a->GetAlbumCover()));
  EXPECT_FALSE(QFile::exists(a->GetSongCover()));
}

// A picture that cannot be stored, or cannot be read, leaves the covers there are.
TEST_F(SongEditCommandsTest, APictureThatCannotBeStoredOrReadLeavesTheOldCovers) {
  OptionFlags::setProperty(OptionCaption::kShowEmbeddedCoverImages, true);
  window.selected = song(QStringLiteral("a.mp3"));
  const QImage old = picture(50, 50, Qt::green);
  ASSERT_TRUE(SetEmbeddedCover(window.selected.get(), &old));
  // Taken after the old cover is embedded, so the comparison at the end covers that cover and all
  // the rest of the file.
  const QByteArray before = readFileBytes(window.selected->GetFileName());

  // Random pixels hardly compress, so the JPEG made of them stays far larger than that of an
  // ordinary picture of this size.
  QImage noise(2000, 2000, QImage::Format_RGB32);
  auto* random = QRandomGenerator::global();
  for (int y = 0; y < noise.height(); ++y) {
    // Format_RGB32 has four bytes to a pixel, so each row can be filled as 32-bit numbers.
    auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
    for (int x = 0; x < noise.width(); ++x) line[x] = random->generate();
  }
  QByteArray jpeg;
  // A negative result means the JPEG does not fit. Asserted first, because the next step tests the
  // refusal only if the picture really is too large.
  ASSERT_LT(JpegToBuffer(noise, jpeg), 0) << "the noise must not fit";
  commands.SetCoverArt(window.selected, noise, false);
  EXPECT_TRUE(LogContains(QStringLiteral("too large to store")));

  // Builds a bitmap of 70 bytes: a file header of 14, a picture header of 40 and 16 bytes of
  // pixels. It claims 30000 by 30000 pixels at 24 bits, about 2.7 billion bytes, so reading it has
  // to fail.
  QByteArray huge("BM", 2);
  const auto le32 = [&](quint32 v) {
    // Bitmap headers hold numbers with the lowest byte first: 30000 is 0x7530 and is appended as
    // 30 75 00 00.
    for (int i = 0; i < 4; ++i) huge.append(char((v >> (8 * i)) & 0xff));
  };
  le32(14 + 40 + 16);
  le32(0);
  le32(14 + 40);
  le32(40);
  le32(30000);
  le32(30000);
  // The length is given because the text holds zero bytes, at the first of which it would
  // otherwise end. These are two 16-bit numbers, 1 plane and 24 bits a pixel.
  huge.append("\x01\x00\x18\x00", 4);
  le32(0);
  le32(0);
  le32(2835);
  le32(2835);
  le32(0);
  le32(0);
  huge.append(QByteArray(16, '\0'));
  const QString hugeFile = music.bytes(QStringLiteral("huge.bmp"), huge);
  // Begins with the two bytes that open a JPEG and goes on with plain text, so it looks like a
  // picture only at its start.
  const QString brokenFile =
      music.bytes(QStringLiteral("broken.jpg"), QByteArray("\xff\xd8 not a picture", 17));
  for (const QString& file : {hugeFile, brokenFile}) {
    window.coverFile = file;
    commands.AddCoverArtClick();
  }
  EXPECT_TRUE(LogContains(QStringLiteral("unable to read picture")));
  EXPECT_EQ(readFileBytes(window.selected->GetFileName()), before) << "the old embedded cover stays";
}

TEST_F(SongEditCommandsTest, CoverCommandsWithoutASongShowTheirBalloons) {
  commands.AddCoverArtClick();
  commands.FindCoverArtClick(SongEditCommands::CoverScope::SelectedSong);
  // Asserted before the balloons are read by index. Each command shows one, in the order of the
  // calls.
  ASSERT_EQ(window.balloons.size(), 2u);
  EXPECT_EQ(window.balloons[0].title, QStringLiteral("Adding cover art..."));
  EXPECT_EQ(window.balloons[0].ms, 10000);
  EXPECT_EQ(window.balloons[1].text, QStringLiteral("Please select a song first!"));
  // A search refused for want of a song must leave no choice behind, or a later picture would have
  // no song to go to.
  EXPECT_EQ(commands.CoverChoice(), SongEditCommands::kNoCoverPending);
}

TEST_F(SongEditCommandsTest, RemovingAllCoverArtWithoutASelectionUsesTheCoverSearchsSongOrNothing) {
  const TSongPtr a = song(QStringLiteral("album/a.mp3"));
  // One byte is enough for each picture, as removing them asks only whether the files are there.
  const QString albumCover = music.bytes(QStringLiteral("album/album.jpg"), "x");
  const QString songCover = music.bytes(QStringLiteral("album/a.jpg"), "x");
  commands.RemovecoverartClick(SongEditCommands::CoverScope::AllSongs);
  EXPECT_TRUE(QFile::exists(albumCover)) << "no song, nothing to go by";
  window.selected = a;
  // The search is what makes the commands remember a song; with the selection cleared next, the
  // removal has only that song to find the covers by.
  commands.FindCoverArtClick(SongEditCommands::CoverScope::AllSongs);
  window.selected.reset();
  commands.RemovecoverartClick(SongEditCommands::CoverScope::AllSongs);
  EXPECT_FALSE(QFile::exists(albumCover));
  EXPECT_FALSE(QFile::exists(songCover));
  // One repaint for two calls: the first had no song and left the library's display alone as well.
  EXPECT_EQ(window.libraryRepaints, 1);
}

// --- The library menu and the move ------------------------------------------------

TEST_F(SongEditCommandsTest, TheLibraryMenuNeedsARightClickTheOptionAndSongs) {
  window.rootNames = {QStringLiteral("Rock"), QStringLiteral("Jazz")};
  commands.QuivLibraryControlMouseUp(Qt::RightButton, QPoint(5, 6));
  EXPECT_EQ(window.menuPopups, 0) << "an empty song list";
  // Called for its effect of putting one song in the list. From here on each click lacks just one
  // condition, first the right button and then the option, until the last has them all.
  song(QStringLiteral("a.mp3"));
  commands.QuivLibraryControlMouseUp(Qt::LeftButton, QPoint(5, 6));
  OptionFlags::setProperty(OptionCaption::kEnableDeselectAllMenu, false);
  commands.QuivLibraryControlMouseUp(Qt::RightButton, QPoint(5, 6));
  EXPECT_EQ(window.menuPopups, 0);
  OptionFlags::setProperty(OptionCaption::kEnableDeselectAllMenu, true);
  commands.QuivLibraryControlMouseUp(Qt::RightButton, QPoint(5, 6));
  EXPECT_EQ(window.menuPopups, 1);
  EXPECT_EQ(window.menuRoots, window.rootNames);
  EXPECT_EQ(window.menuAt, QPoint(5, 6));
}

TEST_F(SongEditCommandsTest, MovingTheSongListToTheSecondOfThreeRootsAsksOnceAndWritesTheLibrary) {
  QTemporaryDir second, third;
  // Paths and names belong together by index: the 1 given to the move means second.path() and
  // "Jazz".
  window.rootPaths = {music.root(), second.path(), third.path()};
  window.rootNames = {QStringLiteral("Rock"), QStringLiteral("Jazz"), QStringLiteral("Pop")};
  const TSongPtr a = song(QStringLiteral("Zefra/a.mp3"));
  const TSongPtr b = song(QStringLiteral("Zefra/b.mp3"));
  commands.MoveToOtherRootClick(1);
  for (const TSongPtr& moved : {a, b}) {
    EXPECT_TRUE(moved->GetFileName().startsWith(second.path())) << moved->GetFileName().toStdString();
    EXPECT_TRUE(QFile::exists(moved->GetFileName()));
    EXPECT_EQ(moved->GetCategory(), QStringLiteral("Jazz"));
    // The library finds the same object under its new path, so lists that hold the song need no
    // exchange.
    EXPECT_EQ(library.GetSong(moved->GetFileName()), moved);
  }
  // Two songs moved, but the library is written once for the whole move.
  EXPECT_EQ(partners.exports, 1);
}

TEST_F(SongEditCommandsTest, CollapsingTheLibraryEmptiesTheSongListAndStopsAPreview) {
  commands.QuivLibraryControlCollapse();
  EXPECT_EQ(window.previewsFreed, 0);
  // The first collapse had no preview to free; with one on, the same call has to free it.
  window.previewOn = true;
  commands.QuivLibraryControlCollapse();
  EXPECT_EQ(window.previewsFreed, 1);
  // Each of the two collapses empties the list, with or without a preview.
  EXPECT_EQ(window.songListClears, 2);
}

}  // namespace
