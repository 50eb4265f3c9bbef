// Skin buttons made from a generated layout on the real main window (one
// 1920 x 1080 offscreen monitor, see AppTestMain.cpp).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "controls/TQuivButton.h"
#include "mainwindow/skin/WindowSkin.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "playback/PlayLoop.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/platform/video/support/VideoFixtures.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/SkinFixtures.h"

namespace {

// Two clearly different colours tell which picture a button shows: Help.png from Icons.zip or
// Play.png from the skin.
const QColor kHelp{250, 200, 0};
const QColor kPlay{0, 120, 250};

// Writes small skin archives into the player's folder and loads them by file name. SetUp() stores
// a skin without buttons as the starting one, so the buttons a test finds after LoadSkin() come
// from the archive it wrote itself.
class MainFormSkinButtonsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(
        writeZip(folders.app(QStringLiteral("Icons.zip")),
                 {{QStringLiteral("Icons/64x64/Help.png"), solidPicture(kHelp, "PNG", QSize(64, 64)), {}}}));
    // The window's first skin has no buttons.
    writeSkin("Plain.zip", "");
    TPropertyStorage::WriteString(QStringLiteral("TMainForm"), QStringLiteral("Skin"),
                                  QStringLiteral("Plain.zip"));
    // The stored skin name is used only if InfoVersion is present too; without this line the
    // window would start with Retro.zip instead of Plain.zip.
    TPropertyStorage::WriteInteger(QStringLiteral("TMainForm"), QStringLiteral("InfoVersion"), 1);
  }
  // The [Buttons] heading is added here, so the argument holds just the key lines below it. Each
  // skin carries Play.png, but a button shows it only if an Image key names it. A failed ASSERT
  // leaves this helper alone: the failure is recorded and the calling test runs on.
  void writeSkin(const char* name, const QByteArray& buttons) {
    ASSERT_TRUE(
        writeZip(folders.app(QStringLiteral("skins/") + QLatin1String(name)),
                 {{QStringLiteral("positions.ini"), positionsIni(5000) + "[Buttons]\r\n" + buttons, {}},
                  {QStringLiteral("BackGround.png"), solidPicture(Qt::black), {}},
                  {QStringLiteral("Buttons/Play.png"), solidPicture(kPlay, "PNG", QSize(40, 40)), {}}}));
  }
  // An object given to deleteLater() dies when its DeferredDelete event is delivered. The tests
  // run no event loop of their own at that point, so they deliver these events by hand.
  static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // The texts of the option list's skin-button rows, in row order.
  static QStringList buttonRows(const TOptionListModel& options) {
    QStringList texts;
    for (int row = 0; row < options.rowCount(); ++row) {
      if (options.isRowButton(row)) texts << options.rowText(row);
    }
    return texts;
  }
};

TEST_F(MainFormSkinButtonsTest, TheFullScreenVideoButtonIsLastHiddenAndAllGoAtTheNextLoad) {
  // Button1Image is written with a backslash while the archive entry has a forward slash, so the
  // picture check further down also covers that conversion.
  writeSkin("Two.zip",
            "ButtonCount=2\r\nButton1Function=NextSong\r\nButton1Top=50\r\nButton1Left=100\r\n"
            "Button1Image=Buttons\\Play.png\r\nButton1Hint=Skip ahead\r\n"
            "Button2Function=FullScreenVideoFunction\r\nButton2Hint=Video\r\n");
  TMainForm form;
  ASSERT_EQ(form.size(), QSize(1920, 1080));
  const TOptionListModel* options = GetFactory()->GetSettingsForm()->propertyList();
  // Counted before the load, so that both the added row and its later removal are measured from
  // the same base.
  const int rowsBefore = options->rowCount();
  ASSERT_EQ(buttonRows(*options), QStringList());
  form.LoadSkin(QStringLiteral("Two.zip"));
  // The option list offers the one button the operator may switch, right under "Buttons".
  const int header = options->FindProperty(QStringLiteral("Buttons"));
  ASSERT_GE(header, 0);
  // The row takes its text from the button's Hint. The full-screen video button has a hint as well
  // but gets no row, since playback decides when it shows.
  EXPECT_EQ(buttonRows(*options), QStringList{QStringLiteral("Skip ahead")});
  EXPECT_TRUE(options->isRowButton(header + 1));
  EXPECT_EQ(options->rowCount(), rowsBefore + 1);
  ASSERT_EQ(form.skinButtons.size(), 2);
  // QPointer turns null when its widget is deleted, so the test can ask later whether the buttons
  // are gone without touching freed memory.
  QPointer<TQuivButton> next = form.skinButtons[0];
  QPointer<TQuivButton> video = form.skinButtons[1];
  EXPECT_EQ(next->objectName(), QStringLiteral("NextSong"));
  EXPECT_EQ(form.fullScreenVideoButton, video.data());
  EXPECT_TRUE(video->isHidden());
  EXPECT_FALSE(next->isHidden());
  // Design (100, 50) scaled by 1920 / 1024 and 1080 / 768, truncated.
  EXPECT_EQ(next->pos(), QPoint(187, 70));
  // The list keeps the unscaled design values, unlike pos() above, which is in window pixels.
  DesignRect rect;
  EXPECT_TRUE(form.Skin().Rects().Find(QStringLiteral("NextSong"), rect));
  EXPECT_EQ(QPoint(rect.left, rect.top), QPoint(100, 50));
  // Its picture shows where it stands.
  const QImage shot = form.grab().toImage();
  EXPECT_EQ(shot.pixelColor(next->pos() + QPoint(next->width() / 2, 5)), kPlay);

  form.LoadSkin(QStringLiteral("Plain.zip"));
  // The old buttons may still be waiting for their deferred deletion, so the null checks have to
  // come after this call.
  flushDeletes();
  EXPECT_TRUE(next.isNull());
  EXPECT_TRUE(video.isNull());
  EXPECT_TRUE(form.skinButtons.isEmpty());
  EXPECT_EQ(form.fullScreenVideoButton, nullptr);
  EXPECT_FALSE(form.Skin().Rects().Find(QStringLiteral("NextSong"), rect));
  EXPECT_EQ(buttonRows(*options), QStringList());
  EXPECT_EQ(options->rowCount(), rowsBefore);
}

TEST_F(MainFormSkinButtonsTest, TheCloseDeletesEverySkinButton) {
  writeSkin("Two.zip",
            "ButtonCount=2\r\nButton1Function=NextSong\r\nButton2Function=FullScreenVideoFunction\r\n");
  TMainForm form;
  form.LoadSkin(QStringLiteral("Two.zip"));
  ASSERT_EQ(form.skinButtons.size(), 2);
  QPointer<TQuivButton> next = form.skinButtons[0];
  QPointer<TQuivButton> video = form.skinButtons[1];
  form.CleanUp();
  // The window forgets its buttons at once, while the widgets live on, hidden, until the deferred
  // deletion runs. An empty list therefore does not mean that the widgets are already gone.
  EXPECT_TRUE(form.skinButtons.isEmpty());
  EXPECT_EQ(form.fullScreenVideoButton, nullptr);
  ASSERT_FALSE(next.isNull());  // not while a button's own click may still run
  EXPECT_TRUE(next->isHidden());
  flushDeletes();
  EXPECT_TRUE(next.isNull());
  EXPECT_TRUE(video.isNull());
  DesignRect rect;
  // The rectangle goes too; an entry left in the list would name a control that no longer exists.
  EXPECT_FALSE(form.Skin().Rects().Find(QStringLiteral("NextSong"), rect));
}

TEST_F(MainFormSkinButtonsTest, DefaultPictureTranslatedCaptionAndTheButtonCap) {
  // The file is "deutsch.ini" but the setting says "Deutsch", so the language has to be found
  // whatever the case of its name. The caption "Next" is the key that is looked up and gives
  // "Weiter".
  writeText(DATADIR + QStringLiteral("/languages/deutsch.ini"), "[Other]\r\nNext=Weiter\r\n");
  TPropertyStorage::WriteString(QStringLiteral("SettingsForm"), QStringLiteral("Language"),
                                QStringLiteral("Deutsch"));
  writeSkin("Caption.zip", "ButtonCount=1\r\nButton1Function=PlayNext\r\nButton1Caption=Next\r\n");
  writeSkin("Many.zip", "ButtonCount=5000\r\n");
  TMainForm form;
  form.LoadSkin(QStringLiteral("Caption.zip"));
  ASSERT_EQ(form.skinButtons.size(), 1);
  TQuivButton* button = form.skinButtons[0];
  EXPECT_EQ(button->Title, QStringLiteral("Weiter"));
  // No Image keys: every face is Icons.zip's Help.png.
  for (TButtonFace face :
       {TButtonFace::Normal, TButtonFace::Hover, TButtonFace::Pressed, TButtonFace::Disabled}) {
    const QImage& picture = button->Face(face);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 2), kHelp);
  }

  // Emptied so that the count below covers this load alone. It must be 1: a message for each
  // button beyond the limit would give 4900.
  Log::memory().clear();
  form.LoadSkin(QStringLiteral("Many.zip"));
  // Too large a count is cut to 100, not refused. The skin gives no keys for single buttons, so a
  // button is made even when its Function is absent.
  EXPECT_EQ(form.skinButtons.size(), 100);
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("ButtonCount 5000 is more than 100")), 1);
}

// After each take from the queue the full-screen button shows exactly while a video plays in the
// main window; with the full-screen video on the second monitor it stays hidden.
TEST_F(MainFormSkinButtonsTest, TheFullScreenVideoButtonShowsWhileAVideoPlaysInTheWindow) {
  writeSkin("Two.zip",
            "ButtonCount=2\r\nButton1Function=NextSong\r\nButton2Function=FullScreenVideoFunction\r\n");
  // Declared before the window, so the media files stay on disk until the window has been
  // destroyed.
  QTemporaryDir media;
  const QString clip = VideoFixtures::write(media.path(), QStringLiteral("clip.mkv"), {});
  ASSERT_FALSE(clip.isEmpty());
  const QString song = media.filePath(QStringLiteral("song.mp3"));
  writeFileBytes(song, fixtures::makeMp3(5));
  const struct {
    // The first and last case play the same clip and differ only in the option. There is just one
    // monitor here, so the option alone is enough to keep the button hidden.
    const char* what;
    QString path;
    bool onSecondMonitor;
    bool shown;
  } cases[] = {
      {"a video in the window", clip, false, true},
      {"an audio song", song, false, false},
      {"a video meant for the second monitor", clip, true, false},
  };
  TPropertyStorage::WriteString(QStringLiteral("TMainForm"), QStringLiteral("Skin"), QStringLiteral("Two.zip"));
  TMainForm form;
  form.FormShow();
  // With the tick stopped, the calls in the loop below decide when the next song is taken.
  form.DisableSecondTimer();
  ASSERT_NE(form.fullScreenVideoButton, nullptr);
  // One window takes the cases in turn, as a guest's picks come.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the pick is queued, because the button's state is worked out when the song is
    // taken.
    OptionFlags::setProperty(OptionCaption::kShowFullScreenVideoOnSecondaryMonitor, c.onSecondMonitor, false);
    const TSongPtr pick = std::make_shared<TSong>(QStringLiteral("Pick"), QStringLiteral("Artist"), QString(),
                                                  c.path, QString(), QString(), QString(), QStringLiteral("Pop"), 2, 3);
    // The queue is changed between lock and unlock. A check that returned early between the two
    // would leave it locked.
    form.Player().Queue().LockSongs();
    form.Player().Queue().AddSongToQueue(pick, false, true);
    form.Player().Queue().UnlockSongs();
    // One call need not be enough to take the pick, so the selection is repeated until the current
    // song is this very object, for at most five seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          form.Player().Loop().selectNextSongToPlay();
          return form.Player().Start().CurrentSong() == pick;
        },
        5000));
    // isVisibleTo() asks whether the button would show if the window did, so the result rests on
    // the button's own state and not on the window being on screen.
    EXPECT_EQ(form.fullScreenVideoButton->isVisibleTo(&form), c.shown);
  }
  form.CleanUp();
}

}  // namespace
