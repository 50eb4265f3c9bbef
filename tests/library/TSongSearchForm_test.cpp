// The song search window over a recording partner and songs generated in a
// temporary folder: its keys, local and streaming searches, queueing, play
// now, the preview, its settings, sorting and the table's columns.

#include "library/TSongSearchForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCollator>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "controls/TTouchKeyboard.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "library/SongTableModel.h"
#include "platform/log/Log.h"
#include "tests/library/FakeSongSearchPartner.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetPictures.h"

namespace {

const QString kSection = QStringLiteral("SongSearchForm");

// The form is declared last and so destroyed first, before the partner it calls. Tests drive it
// through its widgets and read the effects from the partner's list of calls, which keeps their
// order.
class SongSearchFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::memory().clear();
    options =
        std::make_unique<TOptionListModel>(QStringList{OptionCaption::kCloseFindSongDialogWhenSelectingSong});
    options->TranslateRows([](const QString& text) { return text; });
    // The form works with this very partner object, so tests can change its switches, such as
    // loggedIn or refused, after this call.
    form.SetPartner(partner);
  }
  void TearDown() override {
    form.hide();
    form.DetachPartner();
  }

  // A song whose file exists (unless missing) in the music folder; the
  // extension says audio or video, the category "Spotify" a streamed song.
  TSongPtr song(const QString& title, const QString& extension = QStringLiteral(".mp3"),
                const QString& category = QStringLiteral("Rock"), int duration = 200, bool missing = false) {
    // The title becomes the file name, so titles in these tests must be valid and distinct as file
    // names.
    const QString path = music.filePath(title + extension);
    if (!missing && category != QStringLiteral("Spotify")) writeFileBytes(path, QByteArray("sound"));
    return std::make_shared<TSong>(title, QStringLiteral("Artist ") + title, QStringLiteral("Album"), path,
                                   QStringLiteral("Pop"), QStringLiteral("1999"), QString(), category,
                                   duration, 3);
  }
  // Shows the songs as a local search's result.
  void found(const QList<TSongPtr>& songs) {
    partner.found = songs;
    edit()->setText(QStringLiteral("a"));
    form.SearchButtonClick();
    // Forgets the search itself, so that tests can compare the whole list with what their own
    // action caused.
    partner.calls.clear();
  }
  void selectRows(std::initializer_list<int> rows) {
    // The selection flag below adds rows to what is selected, and a search leaves its first row
    // selected.
    table()->clearSelection();
    for (int row : rows)
      table()->selectionModel()->select(form.Results().index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // Sends the press straight to the target, whichever widget has the focus, and without a matching
  // release.
  bool key(QWidget* target, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    return QCoreApplication::sendEvent(target, &press);
  }
  QStringList shownTitles() const {
    QStringList titles;
    for (const TSongPtr& s : form.Results().Songs()) titles.append(s->GetTitle());
    return titles;
  }
  QLineEdit* edit() { return form.findChild<QLineEdit*>(QStringLiteral("Edit1")); }
  QTableView* table() { return form.findChild<QTableView*>(QStringLiteral("libraryView")); }
  QPushButton* button(const char* name) { return form.findChild<QPushButton*>(QString::fromLatin1(name)); }
  // The local search comes first; ShowingSelectsTheText takes mid(1) of this list to get the
  // streaming buttons, so the order matters.
  QList<QPushButton*> searchButtons() {
    return {button("SearchButton"), button("SpotifySearchButton"), button("SpotifyTopHitsSearchButton"),
            button("SpotifyYourTopHitsSearchButton")};
  }
  bool allEnabled(const QList<QPushButton*>& buttons) {
    return std::all_of(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->isEnabled(); });
  }

  ScopedProcessValues processValues;
  ScopedSettings settings;
  QTemporaryDir musicDir;
  // Built from musicDir, which therefore has to be declared above it.
  QDir music{musicDir.path()};
  std::unique_ptr<TOptionListModel> options;
  FakeSongSearchPartner partner;
  TSongSearchForm form;
};

TEST_F(SongSearchFormTest, AltArrowsStepTheLastCharacterThroughTheAlphabet) {
  ASSERT_EQ(TSongSearchForm::keyAlphabet.size(), 47);
  struct Case {
    const char* before;
    QList<int> keys;
    QString after;
  };
  // The alphabet is a ring from A to ";". On an empty line Up enters at A and Down at ";", so
  // three Ups give A, B, C. A lower-case "a" is outside the ring, so Up yields A and not B. Left
  // removes the last character and Right appends an A.
  const Case cases[] = {
      {"", {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}, QStringLiteral("C")},
      {"", {Qt::Key_Down}, QStringLiteral(";")},
      {"A", {Qt::Key_Down}, QStringLiteral(";")},
      {";", {Qt::Key_Up}, QStringLiteral("A")},
      {"a", {Qt::Key_Up}, QStringLiteral("A")},
      {"XZ", {Qt::Key_Up, Qt::Key_Up}, QStringLiteral("XØ")},
      {"B ", {Qt::Key_Down}, QStringLiteral("BÅ")},
      {"AB", {Qt::Key_Left}, QStringLiteral("A")},
      {"", {Qt::Key_Left}, QString()},
      {"A", {Qt::Key_Right}, QStringLiteral("AA")},
  };
  form.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    edit()->setText(QString::fromUtf8(c.before));
    for (int code : c.keys) key(edit(), code, Qt::AltModifier);
    EXPECT_EQ(edit()->text(), c.after);
  }
  // Stepping changes the text many times, and none of these changes may start a search.
  EXPECT_TRUE(partner.callsOf(QStringLiteral("FindSongsMatching")).isEmpty());
}

// Enter searches the library with the text as typed, Shift+Enter the streaming
// service with the trimmed text; the line never sees the key.
TEST_F(SongSearchFormTest, EnterSearchesLocallyAndShiftEnterAsksTheStreamingService) {
  // Without a login the partner refuses streaming requests.
  partner.loggedIn = true;
  form.show();
  QSignalSpy returns(edit(), &QLineEdit::returnPressed);
  struct Case {
    int code;
    Qt::KeyboardModifiers modifiers;
    QString call;
  };
  // Enter on the number pad arrives with KeypadModifier set, so the form has to look at Shift
  // alone; comparing all modifiers for equality would miss the second and fourth cases.
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, QStringLiteral("FindSongsMatching(< live >)")},
      {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("FindSongsMatching(< live >)")},
      {Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("StartStreamingRequest(TextSearch,<live>)")},
      {Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier,
       QStringLiteral("StartStreamingRequest(TextSearch,<live>)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call.toStdString());
    partner.calls.clear();
    edit()->setText(QStringLiteral(" live "));
    key(edit(), c.code, c.modifiers);
    // The complete list is compared, so a key that started both kinds of search would fail here.
    EXPECT_EQ(partner.calls, QStringList{c.call});
  }
  // Had the line edit received the key, it would have emitted returnPressed, and a handler on that
  // signal could search a second time.
  EXPECT_EQ(returns.count(), 0);
}

TEST_F(SongSearchFormTest, BlanksOnlySearchNothing) {
  // Logged in, so the blank text is the one reason left for the streaming search to stay silent.
  partner.loggedIn = true;
  form.show();
  edit()->setText(QStringLiteral("   "));
  key(edit(), Qt::Key_Return);
  key(edit(), Qt::Key_Return, Qt::ShiftModifier);
  button("SearchButton")->click();
  button("SpotifySearchButton")->click();
  EXPECT_TRUE(partner.calls.isEmpty()) << partner.calls.join(' ').toStdString();
  // The top-hits requests need no text.
  button("SpotifyTopHitsSearchButton")->click();
  EXPECT_EQ(partner.callsOf(QStringLiteral("StartStreamingRequest")),
            QStringList{QStringLiteral("StartStreamingRequest(TopHits,<>)")});
}

TEST_F(SongSearchFormTest, ALocalSearchShowsItsSongsWithTheFirstRowSelectedAndFocused) {
  const QList<TSongPtr> songs = {song("One"), song("Two")};
  PlayCountIndex::List counts;
  // Counts are looked up by file path. The first song gets no entry and must show "00000", the
  // padded form of none.
  counts.AddObject(songs[1]->GetFileName(), QStringLiteral("00042"));
  PlayCountIndex index;
  index.SetList(&counts);
  partner.playCounts = &index;
  form.show();
  found(songs);
  EXPECT_EQ(shownTitles(), (QStringList{"One", "Two"}));
  EXPECT_EQ(form.focusWidget(), table());
  EXPECT_EQ(table()->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(table()->currentIndex().row(), 0);
  EXPECT_TRUE(allEnabled(searchButtons()));
  const SongTableModel& rows = form.Results();
  EXPECT_EQ(rows.index(0, SongTableModel::kPopularity).data().toString(), QStringLiteral("00000"));
  EXPECT_EQ(rows.index(1, SongTableModel::kPopularity).data().toString(), QStringLiteral("00042"));
  // The rating is the last argument the song helper passes, and the music root column shows the
  // song's category, not its genre "Pop".
  EXPECT_EQ(rows.index(0, SongTableModel::kRating).data().toString(), QStringLiteral("3"));
  EXPECT_EQ(rows.index(0, SongTableModel::kMusicRoot).data().toString(), QStringLiteral("Rock"));
  EXPECT_EQ(rows.index(0, SongTableModel::kPath).data().toString(), songs[0]->GetFileName());
  // The index and its list are locals of this test and die before TearDown runs, so the partner
  // and the form have to let go of them here.
  partner.playCounts = nullptr;
  form.DetachPartner();
}

// A refused request leaves nothing to wait for; a started one waits for its answer.
TEST_F(SongSearchFormTest, AStreamingRequestDisablesTheSearchButtonsUntilItIsRefusedOrAnswered) {
  form.show();
  // Rows from an earlier search make it visible that a request empties the table, even one that is
  // refused.
  found({song("Old")});
  edit()->setText(QStringLiteral("x"));
  // The partner is not logged in yet: it records the request but refuses it, so the buttons must
  // come back at once.
  key(edit(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(partner.callsOf(QStringLiteral("StartStreamingRequest")).size(), 1);
  EXPECT_TRUE(allEnabled(searchButtons()));
  EXPECT_TRUE(shownTitles().isEmpty());

  partner.loggedIn = true;
  key(edit(), Qt::Key_Return, Qt::ShiftModifier);
  for (QPushButton* b : searchButtons()) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  form.SpotifySearchResult({song("Streamed", ".mp3", "Spotify")});
  // The result is applied by an event posted to the form; this delivers it without running an
  // event loop.
  QCoreApplication::sendPostedEvents(&form);
  EXPECT_EQ(shownTitles(), QStringList{"Streamed"});
  EXPECT_TRUE(allEnabled(searchButtons()));
}

// The answer of a later request replaces the earlier one's songs; the window
// keeps none of them alive beyond that.
TEST_F(SongSearchFormTest, ANewerStreamedResultReplacesTheOlderOne) {
  form.show();
  std::weak_ptr<TSong> older;
  {
    // The strong reference ends with this block, so afterwards the window alone could still keep
    // the song alive.
    const TSongPtr first = song("First", ".mp3", "Spotify");
    older = first;
    form.SpotifySearchResult({first});
    // Arrives before the first result's event has been delivered, so the older songs are replaced
    // while still waiting and must be released without having been shown.
    form.SpotifySearchResult({song("Second", ".mp3", "Spotify"), song("Third", ".mp3", "Spotify")});
  }
  QCoreApplication::sendPostedEvents(&form);
  EXPECT_EQ(shownTitles(), (QStringList{"Second", "Third"}));
  EXPECT_TRUE(older.expired());
  // Read through the table's own model, to check that the view shows the new songs and not just
  // that the form holds them.
  EXPECT_EQ(table()->model()->index(0, SongTableModel::kTitle).data().toString(), QStringLiteral("Second"));
}

TEST_F(SongSearchFormTest, AddingQueuesTheAdmittedSelectedSongsTopToBottom) {
  form.show();
  found({song("A"), song("B"), song("C")});
  partner.refused = {QStringLiteral("B")};
  // Selected in the order C, A, B, so queueing in selection order would give C before A and fail.
  selectRows({2, 0, 1});
  form.addToQueueButtonClick();
  EXPECT_EQ(partner.callsOf(QStringLiteral("AddToQueue")),
            (QStringList{QStringLiteral("AddToQueue(A)"), QStringLiteral("AddToQueue(C)")}));
  // A refusal skips that song and does not end the run: C is still asked about after B.
  EXPECT_EQ(partner.callsOf(QStringLiteral("IsAllowedToAddSong")).size(), 3);
  // The first row is also shown in the library.
  EXPECT_EQ(partner.callsOf(QStringLiteral("SelectSong")), QStringList{QStringLiteral("SelectSong(A)")});
  EXPECT_TRUE(form.isVisible());
}

TEST_F(SongSearchFormTest, ASongWithoutLengthIsLoggedAMissingFileHintedAndTheOthersQueued) {
  // Four rows, each with its own outcome: playable, length 0, no file on disk, and streamed, which
  // has no file either but must not count as missing.
  const TSongPtr silent = song("Silent", ".mp3", "Rock", 0);
  const TSongPtr gone = song("Gone", ".mp3", "Rock", 200, true);
  const TSongPtr streamed = song("Streamed", ".mp3", "Spotify");
  form.show();
  found({song("Good"), silent, gone, streamed});
  selectRows({0, 1, 2, 3});
  form.addToQueueButtonClick();
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Unable to calculate length of file ") +
                                              silent->GetFileName()));
  EXPECT_EQ(partner.callsOf(QStringLiteral("ShowMissingFileInfo")),
            QStringList{QStringLiteral("ShowMissingFileInfo(Gone)")});
  EXPECT_EQ(partner.callsOf(QStringLiteral("AddToQueue")),
            (QStringList{QStringLiteral("AddToQueue(Good)"), QStringLiteral("AddToQueue(Streamed)")}));
  // Streamed songs are fetched ahead when queued; local ones need no such call.
  EXPECT_EQ(partner.callsOf(QStringLiteral("PrefetchStreamedSong")),
            QStringList{QStringLiteral("PrefetchStreamedSong(Streamed)")});
}

// Enter and a double click add as the button does; with the option on, the window then closes.
TEST_F(SongSearchFormTest, WithTheCloseOptionTheWindowClosesAfterAdding) {
  form.show();
  found({song("A")});
  // Painting the form lays the table out, so that the cell has a real rectangle to click in.
  testpictures::Grab(&form);
  const QRect cell = table()->visualRect(form.Results().index(0, SongTableModel::kTitle));
  ASSERT_FALSE(cell.isEmpty());
  // A double click as the system delivers it: press, release, double click, release.
  QWidget* viewport = table()->viewport();
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                            QEvent::MouseButtonRelease}) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, cell.center(), viewport->mapToGlobal(cell.center()), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
  }
  // The sequence holds two presses, yet the song is added once: the plain click before the double
  // click adds nothing.
  EXPECT_EQ(partner.calls, (QStringList{"IsAllowedToAddSong(A)", "SelectSong(A)", "AddToQueue(A)"}));
  EXPECT_TRUE(form.isVisible()) << "the option is off";

  partner.calls.clear();
  OptionFlags::setProperty(OptionCaption::kCloseFindSongDialogWhenSelectingSong, true);
  QSignalSpy activated(table(), &QTableView::activated);
  // Sent to the table and not to the search line, where Enter would start a search instead of
  // adding the row.
  key(table(), Qt::Key_Return);
  EXPECT_EQ(partner.callsOf(QStringLiteral("AddToQueue")), QStringList{QStringLiteral("AddToQueue(A)")});
  EXPECT_EQ(activated.count(), 0) << "the table never sees the key";
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("SongSearchForm: FormCloseQuery")));
  // Closing comes after the song was queued: the preview is stopped, then the focus returns to the
  // library.
  EXPECT_EQ(partner.calls.mid(partner.calls.size() - 2),
            (QStringList{QStringLiteral("StopPreview()"), QStringLiteral("FocusLibrary()")}));
}

TEST_F(SongSearchFormTest, PlayNowQueuesAtTheTopAndEndsThePlayingSongBetweenPausedTicks) {
  partner.playing = true;
  form.SetPlayNowVisible(true);
  form.show();
  EXPECT_TRUE(button("playNowButton")->isVisible());
  found({song("Now")});
  button("playNowButton")->click();
  // The order matters. The tick is paused before the queue changes, the new song is on top before
  // the playing one is ended, and one tick is run by hand before the regular ones resume.
  EXPECT_EQ(partner.calls, (QStringList{"PauseTick()", "AddToQueue(Now,top)", "PlayNextSong()",
                                        "RunTickNow()", "ResumeTick()"}));
  EXPECT_TRUE(form.isVisible());

  partner.calls.clear();
  partner.playing = false;
  found({song("Missing", ".mp3", "Rock", 200, true)});
  button("playNowButton")->click();
  // Nothing is queued and no next song is asked for, but the tick must still be resumed, or it
  // would stay paused after a missing file.
  EXPECT_EQ(partner.calls,
            (QStringList{"PauseTick()", "ShowMissingFileInfo(Missing)", "RunTickNow()", "ResumeTick()"}));
}

TEST_F(SongSearchFormTest, ThePreviewButtonsShowOnlyForALocalAudioRow) {
  partner.previewOn = true;
  form.show();
  found({song("Clip", ".mp4"), song("Streamed", ".mp3", "Spotify"), song("Local")});
  // Row 0 is a video and row 1 is streamed, so neither offers a preview; row 2 is local audio. It
  // comes last and stays current, so the clicks after the loop act on it.
  const std::pair<int, bool> rows[] = {{0, false}, {1, false}, {2, true}};
  for (const auto& [row, shown] : rows) {
    SCOPED_TRACE(row);
    table()->setCurrentIndex(form.Results().index(row, 0));
    EXPECT_EQ(button("listenButton")->isVisible(), shown);
    EXPECT_EQ(button("stopButton")->isVisible(), shown);
  }
  button("listenButton")->click();
  button("stopButton")->click();
  // The full list also shows that moving from row to row neither starts nor stops a preview.
  EXPECT_EQ(partner.calls, (QStringList{"StartPreview(Local)", "StopPreview()"}));
}

TEST_F(SongSearchFormTest, PreviewOfAVideoSaysOnlyAudioCanBePlayed) {
  form.show();
  found({song("Clip", ".mp4")});
  QString text, caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QTimer answerer;
  // The message box blocks listenButtonClick, so it is answered from inside its event loop. The
  // timer repeats because it may fire before the box is visible; such a tick returns and the next
  // one tries again.
  answerer.setInterval(0);
  QObject::connect(&answerer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    text = box->text();
    caption = box->windowTitle();
    icon = box->icon();
    box->button(QMessageBox::Ok)->click();
  });
  answerer.start();
  // Called directly, because the listen button is not visible for a video row and a user could not
  // press it.
  form.listenButtonClick();
  EXPECT_EQ(text, QStringLiteral("Only audio files can be played"));
  EXPECT_EQ(caption, QStringLiteral("Error"));
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_TRUE(partner.callsOf(QStringLiteral("StartPreview")).isEmpty());
}

TEST_F(SongSearchFormTest, TheFontSpinnerWrapsAndTheTableAndSettingFollow) {
  // Written before the window is shown, since showing is when the stored size has to reach the
  // spinner and the table.
  TPropertyStorage::WriteInteger(kSection, QStringLiteral("FontSize"), 20);
  form.show();
  auto* spinner = form.findChild<QSpinBox*>(QStringLiteral("fontSize"));
  EXPECT_EQ(spinner->value(), 20);
  EXPECT_EQ(table()->font().pointSize(), 20);
  // 20 is the top of the range, so one step up wraps round to the smallest size, 8.
  spinner->stepUp();
  EXPECT_EQ(spinner->value(), 8);
  EXPECT_EQ(table()->font().pointSize(), 8);
  EXPECT_TRUE(table()->font().bold());
  // The default 0 differs from 8, so a setting that was not written would fail here; the keyboard
  // test picks its defaults the same way.
  EXPECT_EQ(TPropertyStorage::ReadInteger(kSection, QStringLiteral("FontSize"), 0), 8);
}

TEST_F(SongSearchFormTest, TheKeyboardButtonFlipsTheKeyboardAndItsSetting) {
  form.show();
  auto* keyboard = form.findChild<TTouchKeyboard*>(QStringLiteral("AdvSmoothTouchKeyBoard1"));
  EXPECT_FALSE(keyboard->isVisible());
  button("KeyboardBtn")->click();
  EXPECT_TRUE(keyboard->isVisible());
  EXPECT_TRUE(TPropertyStorage::ReadBool(kSection, QStringLiteral("ShowKeyboard"), false));
  // The bottoms lie the keyboard's height plus 6 apart, which leaves a gap of six pixels between
  // the table and the keyboard.
  EXPECT_EQ(keyboard->geometry().bottom(), table()->geometry().bottom() + keyboard->height() + 6)
      << "docked under the table";
  form.close();
  form.show();
  EXPECT_TRUE(keyboard->isVisible()) << "the next showing keeps it";
  button("KeyboardBtn")->click();
  EXPECT_FALSE(keyboard->isVisible());
  EXPECT_FALSE(TPropertyStorage::ReadBool(kSection, QStringLiteral("ShowKeyboard"), true));
}

TEST_F(SongSearchFormTest, ShowingSelectsTheTextAndOffersWhatThePartnerAllows) {
  const std::tuple<bool, bool, bool> switches[] = {{false, false, false}, {true, true, true}};
  for (const auto& [preview, loggedIn, playNow] : switches) {
    SCOPED_TRACE(preview);
    partner.previewOn = preview;
    partner.loggedIn = loggedIn;
    form.SetPlayNowVisible(playNow);
    edit()->setText(QStringLiteral("abba"));
    // Compared as a difference, because both rounds use the same partner and its counter keeps
    // growing.
    const int prepared = partner.searchesPrepared;
    form.show();
    EXPECT_EQ(partner.searchesPrepared, prepared + 1) << "each opening readies the search";
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Search for artists, albums or titles"));
    EXPECT_EQ(edit()->selectedText(), QStringLiteral("abba"));
    EXPECT_EQ(form.focusWidget(), edit());
    // No search has run, so there is no current row to hide the button, and the partner's switch
    // alone decides.
    EXPECT_EQ(button("listenButton")->isVisible(), preview);
    EXPECT_EQ(button("playNowButton")->isVisible(), playNow);
    // The local search button is left out, as it does not depend on the login.
    for (QPushButton* b : searchButtons().mid(1)) EXPECT_EQ(b->isVisible(), loggedIn);
    form.close();
  }
  EXPECT_TRUE(settings.store().Document().hasKey(kSection, QStringLiteral("Top")));
}

// Ascending on the first click, descending on the second, ascending again on
// another column, in the locale's case-sensitive order.
TEST_F(SongSearchFormTest, AHeaderClickSortsAndASecondClickReverses) {
  const QStringList titles = {"beta", "Alpha", "alpha", "Beta", "Ärger", "zulu", "10", "9"};
  QList<TSongPtr> songs;
  for (const QString& title : titles) songs.append(song(title));
  form.show();
  found(songs);
  QHeaderView* header = table()->horizontalHeader();
  const auto click = [&](int column) {
    // The section's position already allows for scrolling, so the click also lands right on a
    // column that is partly scrolled away.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, 5));
  };
  // The expected order is computed and not written out, because the place of "Ärger" or of "alpha"
  // against "Alpha" depends on the locale.
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseSensitive);
  QStringList ascending = titles;
  std::stable_sort(ascending.begin(), ascending.end(),
                   [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  QStringList descending = ascending;
  std::reverse(descending.begin(), descending.end());

  // Sorting moves zulu away from row 5, so the check afterwards goes by title and not by row
  // number.
  table()->setCurrentIndex(form.Results().index(titles.indexOf("zulu"), 0));
  click(SongTableModel::kTitle);
  EXPECT_EQ(shownTitles(), ascending);
  EXPECT_EQ(form.Results().SongAt(table()->currentIndex().row())->GetTitle(), QStringLiteral("zulu"))
      << "the selection follows its song";
  click(SongTableModel::kTitle);
  EXPECT_EQ(shownTitles(), descending);
  // All files lie in one folder and are named after their titles, so the smallest path belongs to
  // the first title. Coming from a descending column, this also shows that a new column starts
  // ascending.
  click(SongTableModel::kPath);
  EXPECT_EQ(shownTitles().first(), ascending.first());
  EXPECT_EQ(header->sortIndicatorSection(), SongTableModel::kPath);
}

// The text columns grow to what the first rows hold, never to a text far down the list.
TEST_F(SongSearchFormTest, TheColumnsHaveTheirWidthsMeasuredOnTheFirstRows) {
  QList<TSongPtr> songs;
  for (int i = 0; i < 1000; ++i) songs.append(song(QStringLiteral("S%1").arg(i)));
  // Wide text in row 0, which is measured, so the album column must grow past 600 pixels.
  songs[0]->SetAlbum(QString(80, QLatin1Char('W')));
  // Even wider text, but in row 900, beyond the measured rows. If all rows were measured, the
  // artist column would outgrow the album column and break the limit of 600.
  songs[900]->SetArtist(QString(200, QLatin1Char('W')));
  form.show();
  // The test screen is narrower than the window's full size, which showing fits it into.
  form.resize(QSize(TSongSearchForm::kWidth, TSongSearchForm::kHeight));
  found(songs);
  testpictures::Grab(&form);
  EXPECT_EQ(form.size(), QSize(1100, 684));
  EXPECT_GE(table()->columnWidth(SongTableModel::kArtist), 250);
  EXPECT_LT(table()->columnWidth(SongTableModel::kArtist), 600);
  EXPECT_GT(table()->columnWidth(SongTableModel::kAlbum), 600);
  EXPECT_GE(table()->columnWidth(SongTableModel::kTitle), 250);
  const int fixed[] = {100, 60, 110, 80, 100};
  // Relies on these five columns following one another from kGenre; a column inserted among them
  // shifts the expected widths.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(table()->columnWidth(SongTableModel::kGenre + i), fixed[i]) << i;
  EXPECT_TRUE(table()->showGrid());
  EXPECT_EQ(table()->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(form.Results().headerData(SongTableModel::kMusicRoot, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Music Root"));
}

}  // namespace

// The view's row header keeps an item per row: an opening makes them for as
// many rows as a search may find, once the window is painted, and only while
// no rows show (rows shown, or a search that came first, stay as they are).
TEST_F(SongSearchFormTest, OpeningMakesTheRowHeadersItemsAheadWhileNoRowsShow) {
  // Each reset as the view sees it: the model's rows and the row header's items.
  QList<QPair<int, int>> resets;
  // The context object of the connection below. It is declared after the list and so destroyed
  // before it, which ends the connection before the form, which outlives this test body, can reset
  // its model again.
  QObject watcher;
  QObject::connect(&form.Results(), &QAbstractItemModel::modelReset, &watcher, [&] {
    resets.append({form.Results().rowCount(), table()->verticalHeader()->count()});
  });
  // One complete opening: set the library's size, show, paint, let the posted work run, close. The
  // steps below share one form, so each starts with the row header's room left by those before it.
  const auto openAndPaint = [&](qsizetype searchable) {
    partner.searchable = searchable;
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.repaint();
    // The room is made on the event after the paint; the close and reopen below would not see it otherwise.
    QCoreApplication::processEvents();
    form.close();
  };
  using Resets = QList<QPair<int, int>>;
  struct Step {
    const char* what;
    qsizetype searchable;
    Resets expected;
  };
  // A pair is rows, then header items. Making room resets the model twice: up to 40000 rows, then
  // back to none. The header keeps that room, so 40000 again or 30000 needs nothing, while 50000
  // exceeds it and makes room anew.
  const Step steps[] = {
      {"nothing to search", 0, {}},
      {"first opening", 40000, {{40000, 40000}, {0, 0}}},
      {"the same library again", 40000, {}},
      {"a smaller library", 30000, {}},
      {"a grown library", 50000, {{50000, 50000}, {0, 0}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    resets.clear();
    openAndPaint(step.searchable);
    EXPECT_EQ(resets, step.expected);
    // The rows made for room are empty and must be gone before the window can be used.
    EXPECT_EQ(form.Results().rowCount(), 0);
  }

  // Rows shown when the window opens again stay, however large the library grew.
  form.show();
  found({song("One"), song("Two")});
  form.close();
  resets.clear();
  // 90000 is more than the 50000 made so far, so the two rows on show are the one reason for not
  // making room.
  openAndPaint(90000);
  EXPECT_TRUE(resets.isEmpty());
  EXPECT_EQ(shownTitles(), (QStringList{"One", "Two"}));

  // A search before the first paint keeps its rows: the room ahead is not made over them.
  form.DetachPartner();
  form.SetPartner(partner);
  partner.searchable = 200000;
  form.show();
  found({song("Three")});
  // The search has just reset the model itself; those entries are dropped so that just the resets
  // after the paint are counted.
  resets.clear();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.repaint();
  QCoreApplication::processEvents();
  EXPECT_TRUE(resets.isEmpty());
  EXPECT_EQ(shownTitles(), (QStringList{"Three"}));
  EXPECT_EQ(table()->verticalHeader()->count(), 1);

  // The room refused then is made at the next opening that finds no rows shown.
  form.close();
  form.DetachPartner();
  form.SetPartner(partner);
  // Cleared after the partner was changed, so that a reset caused by detaching does not count as
  // part of the opening.
  resets.clear();
  openAndPaint(200000);
  EXPECT_EQ(resets, (Resets{{200000, 200000}, {0, 0}}));
}
