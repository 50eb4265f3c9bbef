/*
 * Loads skins from zip archives built on the spot and checks what the window is asked to do, what
 * is logged and what stays on disk. SkinLoaderTest joins real SkinArchives and a real SkinLoader
 * to FakeSkinTarget, which records calls in plain fields; a load puts positions.ini into the data
 * folder, hands the layout to the window, passes on the pictures and removes the file again.
 * Further fixtures add parameters or an already loaded skin. The window's flags last from one load
 * to the next, so loops that expect a load to stop reset them.
 */
#include "mainwindow/skin/SkinLoader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "core/FileSizeCaps.h"
#include "core/TPropertyStorage.h"
#include "mainwindow/skin/SkinArchives.h"
#include "mainwindow/skin/SkinPassword.h"
#include "mainwindow/skin/SkinTarget.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "tests/mainwindow/CustomGraphicsFlag.h"
#include "tests/support/FifoWatchdog.h"
#include "tests/support/PollUntil.h"
#include "tests/support/SkinFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The window as the loader sees it: records what the loader asked of it.
struct FakeSkinTarget : SkinTarget {
  explicit FakeSkinTarget(const QString& dataDir) : dataDir(dataDir) {}

  bool Windowed() const override { return false; }
  void RemoveSkinButtons() override {}
  void HideMovableComponents() override { panelsShown = false; }
  void ShowMovableComponents() override { panelsShown = true; }
  void SetListsUpdating(bool on) override { listsUpdating = on; }
  bool PlaylistFillRunning() override { return false; }
  void StopPlaylistFill() override {}
  void RestartPlaylistFill() override {}
  // Runs inside Load, so waiting here keeps the load open. With helperArchives null there is no
  // wait.
  bool Confirm(const QString& text) override {
    questions << text;
    // The question holds the load up until the helper has decoded what it was given.
    if (helperArchives != nullptr)
      EXPECT_TRUE(PollUntil([this] { return helperArchives->DecodedAhead() == 1; }));
    return answerYes;
  }
  QString Translate(const QString& text) override { return text; }
  void SetBackgroundPicture(const QImage& picture) override { background = picture; }
  void SetBackgroundImage(const QImage&) override {}
  void SetRadioBars(const QImage&, const QImage&) override {}
  void SetInfoImage() override {}
  QSize ClientSize() const override { return client; }
  void SetIconSizes(int small, int large) override { iconSizes = {small, large}; }
  // The file has to be looked for now, while the layout is being applied, since it is gone when
  // Load returns. A layout without a version records -1.
  void LoadAndSetupPositions(const IniDocument& layout) override {
    positionsSeen = QFile::exists(dataDir + QStringLiteral("/positions.ini"));
    layoutVersion = layout.readInteger(QStringLiteral("General"), QStringLiteral("Version"), -1);
  }
  void LoadAndSetupFonts() override {}
  void SetupScreen() override {}
  void LoadAndSetupLibraryGraphics() override {}
  void SetDialogBackgrounds(const QImage& settings, const QImage&, const QImage&) override {
    settingsPicture = settings;
  }
  // Tests take this call as the sign that a load went through; one that ends early leaves finished
  // false.
  void SetupIconBars() override { finished = true; }
  void Repaint() override {}

  QString dataDir;
  SkinArchives* helperArchives = nullptr;
  bool answerYes = true;
  bool panelsShown = true;
  bool listsUpdating = false;
  bool finished = false;
  bool positionsSeen = false;
  // -2 means no layout arrived: -1 already stands for a layout without a version.
  int layoutVersion = -2;
  QSize client{1024, 768};
  std::pair<int, int> iconSizes{0, 0};
  QStringList questions;
  QImage background;
  QImage settingsPicture;
};

// A program folder with a skins folder and Icons.zip, a data folder, and a
// window that records what the loader asked of it.
class SkinLoaderTest : public ::testing::Test {
 protected:
  // Icons.zip must exist before OpenIcons, and the archives before the loader that is built on
  // them. Clearing the log first keeps lines of other tests out of logHas.
  void SetUp() override {
    Log::memory().clear();
    ASSERT_TRUE(writeZip(iconsPath(), {{QStringLiteral("Icons/64x64/Help.png"), solidPicture(Qt::yellow)}}));
    archives_ = std::make_unique<SkinArchives>(settings_.data.path(), custom_);
    archives_->OpenIcons(iconsPath());
    loader_ = std::make_unique<SkinLoader>(*archives_, window_, app_.path(), settings_.data.path());
  }

  QString iconsPath() const { return app_.filePath(QStringLiteral("Icons.zip")); }
  QString skinPath(const QString& name) const { return app_.filePath(QStringLiteral("skins/") + name); }

  bool logHas(const QString& text) const { return Log::memory().toText().contains(text); }
  // The state the window starts in: a load that hid the panels or held the lists must have undone
  // both, however it ended.
  bool restored() const { return window_.panelsShown && !window_.listsUpdating; }

  // The order matters: window_ takes the data path from settings_, and members go in reverse, so
  // the loader and the archives are destroyed before the folders and the window they were given.
  ScopedSettings settings_;
  QTemporaryDir app_;
  FakeSkinTarget window_{settings_.data.path()};
  CustomGraphicsFlag custom_{false};  // before the archives, which ask it
  std::unique_ptr<SkinArchives> archives_;
  std::unique_ptr<SkinLoader> loader_;
};

// The blue background can come only from the shipped skin, as no Gone.zip exists. The setting
// still holds the name asked for, and the log names its path.
TEST_F(SkinLoaderTest, MissingSkinFallsBackToTheShippedOneButKeepsTheAskedName) {
  ASSERT_TRUE(writeZip(skinPath(QStringLiteral("The Qorvane.zip")),
                       {{QStringLiteral("positions.ini"), positionsIni(5000)},
                        {QStringLiteral("BackGround.png"), solidPicture(Qt::blue)}}));
  loader_->Load(QStringLiteral("Gone.zip"));
  EXPECT_TRUE(window_.finished);
  EXPECT_EQ(window_.background.pixelColor(0, 0), QColor(Qt::blue));
  EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("TMainForm"), QStringLiteral("Skin"), QString()),
            QStringLiteral("Gone.zip"));
  EXPECT_TRUE(logHas(QStringLiteral("LoadSkin: Reading zip: ") + skinPath(QStringLiteral("Gone.zip"))));
}

struct VersionCase {
  const char* label;
  std::optional<int> version;
  bool answerYes;
  bool asked;
  bool loaded;
};

class SkinVersionTest : public SkinLoaderTest, public ::testing::WithParamInterface<VersionCase> {};

// 5000 loads without a question; 4999 and a missing version both ask. The warning is due only
// after a yes, the refusal line only after a no, and either way the window is restored and no
// layout file stays in the data folder.
TEST_P(SkinVersionTest, OldOrUnversionedLayoutsAskFirst) {
  const VersionCase& c = GetParam();
  const QByteArray layout = c.version ? positionsIni(*c.version) : QByteArray("[Colors]\r\nA=1\r\n");
  ASSERT_TRUE(writeZip(skinPath(QStringLiteral("A.zip")), {{QStringLiteral("positions.ini"), layout}}));
  window_.answerYes = c.answerYes;
  loader_->Load(QStringLiteral("A.zip"));
  EXPECT_EQ(window_.questions.size(), c.asked ? 1 : 0);
  if (c.asked) {
    EXPECT_EQ(window_.questions.value(0), QStringLiteral("Skin is obsolete! Do you still want to continue?"));
  }
  EXPECT_EQ(window_.finished, c.loaded);
  EXPECT_EQ(logHas(QStringLiteral("Not loading obsolete skin")), !c.loaded);
  EXPECT_EQ(logHas(QStringLiteral("WARNING: Loading obsolete skin")), c.asked && c.loaded);
  EXPECT_TRUE(restored());
  EXPECT_FALSE(QFile::exists(settings_.data.file(QStringLiteral("positions.ini"))));
}

// The label becomes part of the test name, for which googletest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Versions, SkinVersionTest,
                         ::testing::Values(VersionCase{"v4999", 4999, true, true, true},
                                           VersionCase{"v5000", 5000, true, false, true},
                                           VersionCase{"absent", std::nullopt, true, true, true},
                                           VersionCase{"refused", 4999, false, true, false}),
                         [](const auto& info) { return std::string(info.param.label); });

// The background is decoded on a helper while the layout is read, within the
// bound of the common design size: taken from it when the layout's bound is
// that one, read in place when it is another; the same picture either way.
TEST_F(SkinLoaderTest, TheBackgroundIsDecodedAheadWhileTheLayoutIsRead) {
  // A layout without size lines has the default 1024 x 768 design, so the first two cases share
  // the helper's bound. 640 x 400 or 1600 x 1200 gives another bound, and the picture is read in
  // place. Each picture fits its bound, so its size comes through unchanged.
  const struct {
    const char* label;
    QByteArray design;  // the layout's size lines
    QSize screenBound;
    QSize picture;
    bool takenAhead;
  } cases[] = {
      {"no size, small screen", "", QSize(320, 200), QSize(800, 600), true},
      {"common size, large screen", "SkinWidth=1024\r\nSkinHeight=768\r\n", QSize(1280, 1024),
       QSize(1280, 1000), true},
      {"smaller design", "SkinWidth=640\r\nSkinHeight=400\r\n", QSize(320, 200), QSize(640, 400), false},
      {"larger design", "SkinWidth=1600\r\nSkinHeight=1200\r\n", QSize(320, 200), QSize(1000, 700), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // An old layout, so the loader asks, and the question waits for the helper.
    ASSERT_TRUE(writeZip(skinPath(QStringLiteral("Ahead.zip")),
                         {{QStringLiteral("positions.ini"), positionsIni(4999) + c.design},
                          {QStringLiteral("BackGround.png"), solidPicture(Qt::blue, "PNG", c.picture)}}));
    archives_->SetPictureBound(c.screenBound);
    window_.helperArchives = archives_.get();
    // The count runs on over all loads, so each case looks at the difference.
    const int takenBefore = archives_->TakenAheadInAll();
    loader_->Load(QStringLiteral("Ahead.zip"));
    EXPECT_TRUE(window_.finished);
    EXPECT_EQ(window_.background.size(), c.picture);
    EXPECT_EQ(window_.background.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(archives_->TakenAheadInAll() - takenBefore, c.takenAhead ? 1 : 0);
  }
}

// Archives that give no layout: the load ends early, the window comes back.
struct BrokenCase {
  const char* label;
  QByteArray fileBytes;  // empty: a zip without positions.ini
  const char* logged;
};

class BrokenSkinTest : public SkinLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSkinTest, RestoresTheWindowAndLogs) {
  const BrokenCase& c = GetParam();
  // Null and empty differ here: QByteArray() asks for a zip without a layout, while QByteArray("")
  // is not null and writes a file of no bytes.
  if (c.fileBytes.isNull()) {
    ASSERT_TRUE(writeZip(skinPath(QStringLiteral("B.zip")),
                         {{QStringLiteral("BackGround.png"), solidPicture(Qt::red)}}));
  } else {
    // SetUp makes no skins folder, and a file cannot be written into one that is missing.
    QDir().mkpath(app_.filePath(QStringLiteral("skins")));
    writeFileBytes(skinPath(QStringLiteral("B.zip")), c.fileBytes);
  }
  loader_->Load(QStringLiteral("B.zip"));
  EXPECT_FALSE(window_.finished);
  EXPECT_TRUE(restored());
  EXPECT_TRUE(logHas(QString::fromLatin1(c.logged))) << Log::memory().toText().toStdString();
  EXPECT_FALSE(QFile::exists(settings_.data.file(QStringLiteral("positions.ini"))));
}

// The corrupt bytes begin with the signature of a zip entry, so looking at the start alone would
// not reject them.
INSTANTIATE_TEST_SUITE_P(
    Archives, BrokenSkinTest,
    ::testing::Values(BrokenCase{"NoPositions", QByteArray(), "Unable to read positions!"},
                      BrokenCase{"Empty", QByteArray(""), "LoadSkin: Exception"},
                      BrokenCase{"Corrupt", QByteArray("PK\x03\x04garbage-not-a-zip", 22),
                                 "LoadSkin: Exception"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SkinLoaderTest, LayoutIsReadFromTheDataFolderAndRemovedAfterwards) {
  ASSERT_TRUE(
      writeZip(skinPath(QStringLiteral("A.zip")), {{QStringLiteral("positions.ini"), positionsIni(5001)}}));
  loader_->Load(QStringLiteral("A.zip"));
  EXPECT_TRUE(window_.positionsSeen);
  EXPECT_EQ(window_.layoutVersion, 5001);
  EXPECT_FALSE(QFile::exists(settings_.data.file(QStringLiteral("positions.ini"))));
}

// 1280 x 800 still gets the smaller pair; one more pixel of width brings the larger. The client
// size counts at each load, so loading the same skin again is enough.
TEST_F(SkinLoaderTest, IconSizesFollowTheClientArea) {
  ASSERT_TRUE(
      writeZip(skinPath(QStringLiteral("A.zip")), {{QStringLiteral("positions.ini"), positionsIni(5000)}}));
  const struct {
    QSize client;
    std::pair<int, int> sizes;
  } cases[] = {{{1280, 800}, {32, 48}}, {{1281, 800}, {48, 64}}};
  for (const auto& c : cases) {
    window_.client = c.client;
    loader_->Load(QStringLiteral("A.zip"));
    EXPECT_EQ(window_.iconSizes, c.sizes) << c.client.width();
  }
}

TEST_F(SkinLoaderTest, EncryptedMembersAreReadWithTheCompiledInPassword) {
  // Settings.jpg has another password, so it alone fails: its picture stays null and the error is
  // logged, yet the load runs to its end with the other members.
  ASSERT_TRUE(writeZip(skinPath(QStringLiteral("A.zip")),
                       {{QStringLiteral("positions.ini"), positionsIni(5000), SkinPassword()},
                        {QStringLiteral("BackGround.png"), solidPicture(Qt::green), SkinPassword()},
                        {QStringLiteral("Settings.jpg"), solidPicture(Qt::white, "JPG"), "another one"}}));
  loader_->Load(QStringLiteral("A.zip"));
  EXPECT_TRUE(window_.finished);
  EXPECT_TRUE(logHas(QStringLiteral("LoadSkin: Zip is encrypted")));
  EXPECT_EQ(window_.background.pixelColor(1, 1), QColor(Qt::green));
  EXPECT_TRUE(window_.settingsPicture.isNull());
  EXPECT_TRUE(logHas(QStringLiteral(" LoadImage : ERROR Unable to unzip image < Settings.jpg > ")));
}

// The readers over a loaded skin.
class SkinReaderTest : public SkinLoaderTest {
 protected:
  // The base set-up comes first, as it makes the loader used here. The custom overlay is magenta
  // and the skin's is red under the same name, so the colour tells which one was read.
  void SetUp() override {
    SkinLoaderTest::SetUp();
    ASSERT_TRUE(writeZip(skinPath(QStringLiteral("A.zip")),
                         {{QStringLiteral("positions.ini"), positionsIni(5000)},
                          {QStringLiteral("background.PNG"), solidPicture(Qt::cyan)},
                          {QStringLiteral("LibraryGraphics/Overlay.png"), solidPicture(Qt::red)}}));
    loader_->Load(QStringLiteral("A.zip"));
    QDir(settings_.data.path()).mkpath(QStringLiteral("LibraryGraphics"));
    const QImage custom = QImage::fromData(solidPicture(Qt::magenta));
    ASSERT_TRUE(custom.save(settings_.data.file(QStringLiteral("LibraryGraphics/Overlay.png"))));
  }
};

TEST_F(SkinReaderTest, MembersAreFoundByFileNameInEitherArchive) {
  // The skin holds background.PNG and the icon is stored with forward slashes, so neither letter
  // case nor the kind of slash may matter. The icon comes from Icons.zip, not from the skin.
  const struct {
    const char* name;
    QColor colour;
  } cases[] = {{"BackGround.png", Qt::cyan}, {"Icons\\64x64\\Help.png", Qt::yellow}};
  for (const auto& c : cases) {
    QImage picture;
    EXPECT_TRUE(archives_->LoadImage(QString::fromLatin1(c.name), picture)) << c.name;
    EXPECT_EQ(picture.pixelColor(0, 0), c.colour) << c.name;
  }
  // Starts as a real picture, so a null one afterwards shows that a failed read clears it.
  QImage missing(2, 2, QImage::Format_RGB32);
  EXPECT_FALSE(archives_->LoadImage(QStringLiteral("Nowhere.png"), missing));
  EXPECT_TRUE(missing.isNull());
  EXPECT_TRUE(logHas(QStringLiteral(" LoadImage : Unable to find file")));
}

TEST_F(SkinReaderTest, CustomGraphicsReplaceSkinPiecesOnlyForTheImageReader) {
  // The reader that returns a picture follows the flag as it stands at the call, with no reload;
  // the one that fills an argument gives the skin's red either way.
  const QString overlay = QStringLiteral("LibraryGraphics\\Overlay.png");
  for (bool on : {true, false}) {
    custom_.on = on;
    EXPECT_EQ(archives_->LoadImage(overlay).pixelColor(0, 0), on ? QColor(Qt::magenta) : QColor(Qt::red))
        << on;
    QImage picture;
    archives_->LoadImage(overlay, picture);
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::red)) << on;
  }
}

TEST_F(SkinReaderTest, CustomGraphicsOutsideTheDataFolderAreRefused) {
  custom_.on = true;
  // A file beside the data folder that the name would reach.
  QImage::fromData(solidPicture(Qt::magenta)).save(settings_.data.path() + QStringLiteral("/../x.png"));
  // From the data folder, the first and last names reach the picture just saved, so a null result
  // is a refusal and not a missing file. The last is a full path that begins with the data folder
  // and still leaves it through the dots.
  for (const QString& name : {QStringLiteral("../x.png"), QStringLiteral("..\\..\\x.png"),
                              settings_.data.path() + QStringLiteral("/../x.png")}) {
    Log::memory().clear();
    EXPECT_TRUE(archives_->LoadImage(name).isNull()) << name.toStdString();
    EXPECT_TRUE(logHas(QStringLiteral("custom graphic outside the data folder refused")))
        << name.toStdString();
  }
  // It lies beside the data folder, so it would not go away with it.
  QFile::remove(settings_.data.path() + QStringLiteral("/../x.png"));
}

// A layout of exactly size bytes: a version and a long comment of letters
// that compress no more than text does.
QByteArray layoutOfSize(qint64 size) {
  // The semicolon opens a comment, so the filler is no key. A size below that of these opening
  // bytes would return them whole.
  QByteArray layout = positionsIni(5000) + ";";
  QRandomGenerator letters(7);
  while (layout.size() < size) layout.append(char('a' + letters.bounded(26)));
  return layout;
}

using SkinLoaderBadInput = SkinLoaderTest;

// A layout is a few hundred rectangles: one over its cap is never inflated,
// the load ends and the archive is left as it was.
TEST_F(SkinLoaderBadInput, TheLayoutIsReadWithinItsCap) {
  // The cap itself still loads; one byte more is refused.
  const struct {
    qint64 size;
    bool loaded;
  } cases[] = {{FileSizeCaps::kSkinLayout, true}, {FileSizeCaps::kSkinLayout + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const QString path = skinPath(QStringLiteral("Big.zip"));
    ASSERT_TRUE(writeZip(path, {{QStringLiteral("positions.ini"), layoutOfSize(c.size)}}));
    const QByteArray archive = readFileBytes(path);
    Log::memory().clear();
    // One window serves both cases, so what the first load left is put back.
    window_.finished = false;
    window_.layoutVersion = -2;
    loader_->Load(QStringLiteral("Big.zip"));
    EXPECT_EQ(window_.finished, c.loaded);
    EXPECT_EQ(window_.layoutVersion, c.loaded ? 5000 : -2);
    EXPECT_TRUE(restored());
    EXPECT_EQ(logHas(QStringLiteral("Zip: refused member <positions.ini> of %1 bytes").arg(c.size)),
              !c.loaded);
    EXPECT_EQ(logHas(QStringLiteral("Unable to read positions!")), !c.loaded);
    EXPECT_EQ(readFileBytes(path), archive);
    EXPECT_FALSE(QFile::exists(settings_.data.file(QStringLiteral("positions.ini"))));
  }
}

// Whatever else holds the layout's name in the data folder is never opened
// (a pipe would block the load for good): the load ends with the reason, and
// the name is cleared for the next load as the layout always is.
TEST_F(SkinLoaderBadInput, TheLayoutsPlaceInTheDataFolderNeverBlocks) {
  ASSERT_TRUE(
      writeZip(skinPath(QStringLiteral("A.zip")), {{QStringLiteral("positions.ini"), positionsIni(5002)}}));
  const QString placed = settings_.data.file(QStringLiteral("positions.ini"));
  const struct {
    const char* label;
    bool pipe;  // else a folder
  } cases[] = {{"a pipe", true}, {"a folder", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Either kind may stand there from the case before: the first call clears a folder, the second
    // a pipe or file.
    QDir(placed).removeRecursively();
    QFile::remove(placed);
    if (c.pipe) {
      // Opening a pipe that has no other end open normally waits, which is what the load must not
      // do.
      ASSERT_EQ(::mkfifo(QFile::encodeName(placed).constData(), 0600), 0);
    } else {
      // The entry inside keeps the folder from being removed as an empty one.
      ASSERT_TRUE(QDir().mkpath(placed + QStringLiteral("/inside")));
    }
    Log::memory().clear();
    window_.finished = false;
    window_.layoutVersion = -2;
    // Started before Load, so that a load stuck on the pipe ends in a failed check rather than a
    // hung run.
    FifoWatchdog watchdog(placed, std::chrono::seconds(20));
    loader_->Load(QStringLiteral("A.zip"));
    EXPECT_TRUE(watchdog.Finish()) << "the load waited on the pipe";
    EXPECT_FALSE(window_.finished);
    EXPECT_EQ(window_.layoutVersion, -2);
    EXPECT_TRUE(restored());
    EXPECT_TRUE(logHas(QStringLiteral("Unable to save <") + placed + QStringLiteral(">: not a regular file")))
        << Log::memory().toText().toStdString();
    EXPECT_TRUE(logHas(QStringLiteral("Unable to read positions!")));
    // The pipe is gone after the failed load, so the very next one can put its layout there and
    // read version 5002.
    if (c.pipe) {
      EXPECT_FALSE(QFileInfo::exists(placed));
      loader_->Load(QStringLiteral("A.zip"));
      EXPECT_EQ(window_.layoutVersion, 5002);
    }
  }
  QDir(placed).removeRecursively();
}

// Controls cut their backdrop from the background in design pixels, so on a
// screen smaller than the design the pictures still keep the design size;
// only beyond both are they scaled down.
TEST_F(SkinLoaderBadInput, PicturesKeepTheDesignSizeOnASmallerScreen) {
  // The screen bound is 320 x 200 and the design 640 x 400. A picture of 640 x 400 stays whole
  // although the screen is smaller, 1280 x 800 is halved to the design size, and 300 x 100 is not
  // enlarged.
  const struct {
    QSize picture;
    QSize loaded;
  } cases[] = {{{640, 400}, {640, 400}}, {{1280, 800}, {640, 400}}, {{300, 100}, {300, 100}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture.width());
    ASSERT_TRUE(writeZip(skinPath(QStringLiteral("Small.zip")),
                         {{QStringLiteral("positions.ini"),
                           positionsIni(5000) + "SkinWidth=640\r\nSkinHeight=400\r\n"},
                          {QStringLiteral("BackGround.png"), solidPicture(Qt::blue, "PNG", c.picture)}}));
    archives_->SetPictureBound(QSize(320, 200));
    loader_->Load(QStringLiteral("Small.zip"));
    EXPECT_EQ(window_.background.size(), c.loaded);
  }
}

}  // namespace
