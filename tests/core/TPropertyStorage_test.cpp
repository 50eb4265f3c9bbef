/*
 * Checks the settings store through its static Read and Write calls and through the bytes of its
 * ini file. Constructing a store reads or creates the file and makes that store the one the static
 * calls reach; closing or deleting it writes the file and leaves no instance. The tests cover
 * value conversion, old and damaged files, failed writes, file permissions and window positions.
 * They share the globals FirstRun and restartCmd, so a test that changes one puts it back or sets
 * it before use.
 */
#include "core/TPropertyStorage.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "core/ProcessValues.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextFileForms.h"

namespace {
// Clears the global command when a test ends, even by a failed assertion; left set, it would stop
// the writes of the tests that run after it.
struct RestartCommandGuard {
  ~RestartCommandGuard() { restartCmd.clear(); }
};
}  // namespace

// A read of a missing key also writes the default, so the order of the reads is the order of the
// keys in the file. The last read spells section and key in lower case and passes 1, so 8111 shows
// that names match in any case.
TEST(TPropertyStorage, MissingKeysReturnTheDefaultAndAreSaved) {
  ScopedSettings settings;
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("Remote Controller"), QStringLiteral("Port"), 8111),
            8111);
  EXPECT_FLOAT_EQ(TPropertyStorage::ReadFloat(QStringLiteral("Audio"), QStringLiteral("Level"), 0.85f),
                  0.85f);
  EXPECT_TRUE(TPropertyStorage::ReadBool(QStringLiteral("Audio"), QStringLiteral("On"), true));
  EXPECT_FALSE(TPropertyStorage::ReadBool(QStringLiteral("Audio"), QStringLiteral("Off"), false));
  EXPECT_EQ(
      TPropertyStorage::ReadString(QStringLiteral("Audio"), QStringLiteral("Name"), QStringLiteral("Déjà")),
      QStringLiteral("Déjà"));
  // A second read finds the stored value, whatever default it passes.
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("remote controller"), QStringLiteral("port"), 1),
            8111);

  const QByteArray file = settings.closeAndRead();
  EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(file.contains("[Remote Controller]\r\nPort=8111\r\n"));
  // 0.85f is not exactly 0.85: widened to double and written with 15 significant digits it is
  // 0.850000023841858. Booleans are stored as 1 and 0, and the accented letters as two UTF-8 bytes
  // each.
  EXPECT_TRUE(file.contains("Level=0.850000023841858\r\nOn=1\r\nOff=0\r\nName=D\xC3\xA9j\xC3\xA0\r\n"));
}

TEST(TPropertyStorage, StoredValuesConvertOrGiveTheDefault) {
  ScopedDataDir data;
  writeFileBytes(data.file(QStringLiteral("TheQorvane.ini")),
                 "\xEF\xBB\xBF[S]\r\nHex=0x1F\r\nComma=0,5\r\nBad=abc\r\nTrue=2\r\n");
  // The static calls below reach this store because it was constructed last and is still alive.
  TPropertyStorage store(data.file(QStringLiteral("TheQorvane.ini")));
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("S"), QStringLiteral("Hex"), 0), 31);
  EXPECT_FLOAT_EQ(TPropertyStorage::ReadFloat(QStringLiteral("S"), QStringLiteral("Comma"), 1.0f), 0.5f);
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("S"), QStringLiteral("Bad"), 9), 9);
  // The stored value is 2, so a number other than 1 reads as true; the default is false and could
  // not give this result.
  EXPECT_TRUE(TPropertyStorage::ReadBool(QStringLiteral("S"), QStringLiteral("True"), false));
  // A value that does not convert is left as it is.
  EXPECT_EQ(store.Document().readString(QStringLiteral("S"), QStringLiteral("Bad"), {}),
            QStringLiteral("abc"));
}

TEST(TPropertyStorage, ResetSettingsStopsEveryWrite) {
  ScopedSettings settings;
  TPropertyStorage::WriteInteger(QStringLiteral("S"), QStringLiteral("Kept"), 1);
  // Declared after settings and so destroyed before it: the command is already cleared when the
  // store goes.
  RestartCommandGuard guard;
  restartCmd = kResetSettings;
  // The default is returned as usual but, with the reset pending, not saved; the key list below
  // shows no "New".
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("S"), QStringLiteral("New"), 5), 5);
  TPropertyStorage::WriteInteger(QStringLiteral("S"), QStringLiteral("Kept"), 2);
  TPropertyStorage::WriteString(QStringLiteral("S"), QStringLiteral("Other"), QStringLiteral("x"));
  QWidget form;
  form.setObjectName(QStringLiteral("Dialog"));
  TPropertyStorage::SaveFormPosition(&form);
  // Neither the read's default, the second write nor the form's section got in, and "Kept" still
  // has the value from before the command was set.
  EXPECT_EQ(settings.store().Document().keys(QStringLiteral("S")), QStringList{QStringLiteral("Kept")});
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("S"), QStringLiteral("Kept"), 0), 1);
  EXPECT_FALSE(settings.store().Document().hasSection(QStringLiteral("Dialog")));
}

TEST(TPropertyStorage, LegacyFileIsRewrittenAsUtf8AtCreation) {
  ScopedDataDir data;
  const QString path = data.file(QStringLiteral("TheQorvane.ini"));
  // The lone byte E9 is not valid UTF-8, so the file has to be taken as older single-byte text,
  // where it is the letter é. It comes back as the two bytes C3 A9.
  writeFileBytes(path, "[FirstTimeEver]\r\n[Music]\r\nArtist=Beyonc\xE9\r\n");
  FirstRun = false;
  TPropertyStorage store(path);
  // The flag was cleared just before, so this shows that opening an existing file does not set it.
  EXPECT_FALSE(FirstRun);
  EXPECT_EQ(readFileBytes(path),
            QByteArray("\xEF\xBB\xBF[FirstTimeEver]\r\n\r\n[Music]\r\nArtist=Beyonc\xC3\xA9\r\n\r\n"));
  EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("Music"), QStringLiteral("Artist"), {}),
            QStringLiteral("Beyoncé"));
}

TEST(TPropertyStorage, NewFileIsWrittenAtOnceAndMeansFirstRun) {
  ScopedDataDir data;
  FirstRun = false;
  TPropertyStorage store(data.file(QStringLiteral("TheQorvane.ini")));
  EXPECT_TRUE(FirstRun);
  // Read while the store is still open: the constructor itself has written the file, which holds
  // just the byte-order mark as there are no sections yet.
  EXPECT_EQ(readFileBytes(data.file(QStringLiteral("TheQorvane.ini"))), QByteArray("\xEF\xBB\xBF"));
  // The store set this global, and other tests expect it clear.
  FirstRun = false;
}

TEST(TPropertyStorage, FormPositionsDefaultToTheCentreOfTheMainWindowsSize) {
  ScopedSettings settings;
  QWidget form;
  form.setObjectName(QStringLiteral("SearchForm"));
  form.resize(400, 300);
  TPropertyStorage::RestoreFormPosition(&form, true, QSize(1023, 768));
  // Nothing is stored yet, so the form is centred in the given size: (1023 - 400) / 2 is 311 after
  // truncation, and (768 - 300) / 2 is 234. The computed place is saved at once, with no size
  // because the call asked for the position alone.
  EXPECT_EQ(form.x(), 311);
  EXPECT_EQ(form.y(), 234);
  EXPECT_EQ(settings.store().Document().keys(QStringLiteral("SearchForm")), (QStringList{"Top", "Left"}));

  form.move(10, 20);
  form.resize(500, 350);
  TPropertyStorage::SaveFormPosition(&form);
  QWidget again;
  again.setObjectName(QStringLiteral("SearchForm"));
  again.resize(100, 100);
  // The second form starts at another size, so the expected geometry can come from the stored
  // values alone.
  TPropertyStorage::RestoreFormPosition(&again, false, QSize(1023, 768));
  EXPECT_EQ(again.geometry(), QRect(10, 20, 500, 350));
  // Negative halves truncate toward zero: a form wider than the main window.
  QWidget wide;
  wide.setObjectName(QStringLiteral("Wide"));
  wide.resize(1001, 10);
  // (0 - 1001) / 2 truncates to -500, where rounding down would give -501. The stored value is
  // checked and not the form's own position, since a window may be shifted onto the screen when it
  // is shown.
  TPropertyStorage::RestoreFormPosition(&wide, true, QSize(0, 0));
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("Wide"), QStringLiteral("Left"), 0), -500);
}

// A window comes back wholly on the screen it is shown on, wherever it was stored, and the
// stored place stays until the window is moved.
struct StoredPlace {
  const char* name;
  // Stored left and top, as offsets from the work area's left/right and top/bottom edges.
  bool fromRight;
  int left;
  bool fromBottom;
  int top;
  // Left empty, it stands for a size 200 wider and 150 taller than the work area, which is known
  // only at run time.
  QSize stored;  // stored size; the form is 400 x 300
  // When true the stored width and height are ignored and the form keeps its 400 x 300.
  bool positionOnly;
};

class FormPositionOnScreen : public ::testing::TestWithParam<StoredPlace> {};

// Stores a place, restores a form from it, and then saves twice: once unmoved, which must leave
// the stored values alone, and once after a move, which must replace them.
TEST_P(FormPositionOnScreen, IsShownInsideTheScreenAndKeptUntilMoved) {
  const StoredPlace& place = GetParam();
  ScopedSettings settings;
  QWidget probe;
  const QRect area = probe.screen()->availableGeometry();
  const QSize big = area.size() + QSize(200, 150);
  const QSize storedSize = place.stored.isEmpty() ? big : place.stored;
  // QRect::right() is left + width - 1, so 1 is added to get the true edge. On a work area 1920
  // wide starting at 0, "pastRight" gives 1920 - 100 = 1820, and a form 400 wide must be brought
  // back to fit.
  const int left = (place.fromRight ? area.right() + 1 : area.left()) + place.left;
  const int top = (place.fromBottom ? area.bottom() + 1 : area.top()) + place.top;
  const QString section = QStringLiteral("PlacedForm");
  const QStringList keys{"Top", "Left", "Width", "Height"};
  const QList<int> storedValues{top, left, storedSize.width(), storedSize.height()};
  for (int i = 0; i < keys.size(); ++i) TPropertyStorage::WriteInteger(section, keys[i], storedValues[i]);

  QWidget form;
  form.setObjectName(section);
  form.resize(400, 300);
  TPropertyStorage::RestoreFormPosition(&form, place.positionOnly, QSize(1920, 1080));
  const QRect shown(form.pos(), form.size());
  EXPECT_TRUE(area.contains(shown)) << place.name << ": " << shown.x() << "," << shown.y() << " "
                                    << shown.width() << "x" << shown.height();
  // Moved no further than needed: a side that was on the screen stays where it was.
  if (left >= area.left() && shown.width() == (place.positionOnly ? 400 : storedSize.width()) &&
      left + shown.width() <= area.right() + 1)
    EXPECT_EQ(shown.x(), left) << place.name;
  // The same rule for the vertical side. A case such as "aboveTop", stored at -15 from the top
  // edge, fails the condition and is left to the containment check above.
  if (top >= area.top() && top + shown.height() <= area.bottom() + 1) EXPECT_EQ(shown.y(), top) << place.name;

  // The form may now stand elsewhere than it was stored, but nobody moved it. Saving the corrected
  // place here would lose the original one.
  TPropertyStorage::SaveFormPosition(&form);
  QList<int> saved;
  for (const QString& key : keys) saved << TPropertyStorage::ReadInteger(section, key, -1);
  // The first two keys are Top and Left, which is all a position-only restore has used.
  if (place.positionOnly) {
    EXPECT_EQ(saved.mid(0, 2), storedValues.mid(0, 2)) << place.name;
  } else {
    EXPECT_EQ(saved, storedValues) << place.name;
  }

  // One pixel each way is enough to count as a move, and from then on the place on screen is the
  // one saved.
  form.move(shown.topLeft() + QPoint(1, 1));
  TPropertyStorage::SaveFormPosition(&form);
  EXPECT_EQ(TPropertyStorage::ReadInteger(section, QStringLiteral("Left"), -1), shown.x() + 1) << place.name;
  EXPECT_EQ(TPropertyStorage::ReadInteger(section, QStringLiteral("Top"), -1), shown.y() + 1) << place.name;
}

INSTANTIATE_TEST_SUITE_P(StoredPlaces, FormPositionOnScreen,
                         ::testing::Values(
                             // A run on a wider screen left it beyond the right edge.
                             StoredPlace{"pastRight", true, -100, false, 40, {400, 300}, true},
                             StoredPlace{"pastBottom", false, 30, true, -20, {400, 300}, true},
                             StoredPlace{"aboveTop", false, 50, false, -15, {400, 300}, true},
                             StoredPlace{"leftOfScreen", false, -250, false, 10, {400, 300}, true},
                             StoredPlace{"wholeScreenAway", true, 800, true, 500, {400, 300}, true},
                             StoredPlace{"fitsAlready", false, 5, false, 5, {400, 300}, true},
                             // A stored size larger than this screen is brought down to it.
                             StoredPlace{"largerThanScreen", false, 0, false, 0, {}, false},
                             StoredPlace{"sizedPastCorner", true, -300, true, -200, {500, 400}, false}),
                         [](const ::testing::TestParamInfo<StoredPlace>& info) {
                           return std::string(info.param.name);
                         });

TEST(TPropertyStorage, ADeletedStoreIsNeverReached) {
  {
    ScopedSettings settings;
    TPropertyStorage::WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 1);
  }
  EXPECT_EQ(TPropertyStorage::Instance(), nullptr);
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("S"), QStringLiteral("K"), 7), 7);
  // Nothing is asserted: the test passes if a write without a store simply returns.
  TPropertyStorage::WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 2);
}

TEST(TPropertyStorage, ASettingsFileThatCannotBeReadIsKeptBeforeAnythingReplacesIt) {
  const QByteArray bom = "\xEF\xBB\xBF";
  // Read means the file was understood. ReadAndKeptAsBad means it was read but also copied to the
  // ".bad" name first. Refused means the constructor throws and no store exists.
  enum class Outcome { Read, ReadAndKeptAsBad, Refused };
  struct Case {
    const char* name;
    QByteArray file;
    Outcome outcome;
    QByteArray writtenAtExit;  // the file after the store is deleted, when it was read
  };
  // The texts with zero bytes pass their length, since a plain literal would end at the first
  // zero: 2 bytes of mark and 8 characters of 2 bytes make 18, or 16 without the mark. The "1" has
  // a literal of its own because "\01" would be read as one octal escape. Comments and blank lines
  // are not kept on rewriting, and keys before the first section come back under an empty section
  // name.
  const Case cases[] = {
      {"a clean file", bom + "[S]\r\nK=1\r\n", Outcome::Read, bom + "[S]\r\nK=1\r\n\r\n"},
      {"comments and blank lines", bom + "; note\r\n\r\n[S]\r\n# about K\r\nK=1\r\n", Outcome::Read,
       bom + "[S]\r\nK=1\r\n\r\n"},
      {"UTF-16 text after its mark",
       QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0"
                  "1\0",
                  18),
       Outcome::Read, bom + "[S]\r\nK=1\r\n\r\n"},
      {"keys before the first section", bom + "Orphan=1\r\n[S]\r\nK=1\r\n", Outcome::ReadAndKeptAsBad,
       bom + "[]\r\nOrphan=1\r\n\r\n[S]\r\nK=1\r\n\r\n"},
      {"a line that is no key", bom + "[S]\r\nK=1\r\nsomething else\r\n", Outcome::Refused, {}},
      {"UTF-16 text without its mark",
       QByteArray("[\0S\0]\0\r\0\n\0K\0=\0"
                  "1\0",
                  16),
       Outcome::Refused,
       {}},
      {"binary", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), Outcome::Refused, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    const QString path = data.file(QStringLiteral("TheQorvane.ini"));
    const QString badPath = path + QStringLiteral(".bad");
    writeFileBytes(path, c.file);
    // An earlier copy is already there, so the checks can tell a file that was replaced from one
    // left alone.
    writeFileBytes(badPath, "an older copy");
    Log::memory().clear();
    if (c.outcome == Outcome::Refused) {
      // Nothing replaces the file, and no store exists to write it later.
      EXPECT_THROW(TPropertyStorage store(path), std::runtime_error);
      EXPECT_EQ(TPropertyStorage::Instance(), nullptr);
      EXPECT_EQ(readFileBytes(path), c.file);
      EXPECT_EQ(readFileBytes(badPath), QByteArray("an older copy"));
      continue;
    }
    const bool keptAsBad = c.outcome == Outcome::ReadAndKeptAsBad;
    {
      TPropertyStorage store(path);
      // Checked while the store is alive: the copy is made during construction, before the
      // original is written again.
      EXPECT_EQ(readFileBytes(badPath), keptAsBad ? c.file : QByteArray("an older copy"));
      EXPECT_EQ(Log::memory().toText().contains(QStringLiteral("<%1>").arg(badPath)), keptAsBad);
    }
    // The inner scope has ended, so the store has been deleted and has written its last state.
    EXPECT_EQ(readFileBytes(path), c.writtenAtExit);
  }
}

// However its lines end and whichever byte-order mark it has, the settings
// file reads alike; it is written back as UTF-8 with its mark and CR LF.
TEST(TPropertyStorage, EveryLineEndAndByteOrderMarkReadsAlike) {
  const QStringList lines = {QStringLiteral("[MusicRoots]"),      QStringLiteral("Count=2"),
                             QStringLiteral("Name_1=M\u00fcsik"), QStringLiteral("Path_1=/srv/m\u00fcsik"),
                             QStringLiteral("[FirstTimeEver]"),   QStringLiteral("FirstTime=false")};
  const QByteArray written = "\xEF\xBB\xBF" + QStringLiteral(
                                                  "[MusicRoots]\r\nCount=2\r\nName_1=M\u00fcsik\r\n"
                                                  "Path_1=/srv/m\u00fcsik\r\n\r\n[FirstTimeEver]\r\n"
                                                  "FirstTime=false\r\n\r\n")
                                                  .toUtf8();
  // Each form holds the same lines as different bytes, so one expected output serves them all.
  for (const TextFileForm& form : TextFileForms(lines)) {
    SCOPED_TRACE(form.name.constData());
    ScopedDataDir data;
    FirstRun = false;
    const QString path = data.file(QStringLiteral("TheQorvane.ini"));
    writeFileBytes(path, form.bytes);
    {
      TPropertyStorage store(path);
      EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("MusicRoots"), QStringLiteral("Path_1"), {}),
                QStringLiteral("/srv/m\u00fcsik"));
      // Cleared before the store was made, the flag must stay so in each form, because the file
      // existed.
      EXPECT_FALSE(FirstRun);
    }
    EXPECT_EQ(readFileBytes(path), written);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bad")));
  }
}

TEST(TPropertyStorage, ASettingsFileThatCannotBeOpenedStopsTheStoreAndStaysAsItIs) {
  ScopedDataDir data;
  const QString path = data.file(QStringLiteral("TheQorvane.ini"));
  // A folder of that name: it exists, and no read of it succeeds.
  QDir().mkpath(path);
  // The file inside keeps the folder from being empty, and its content shows afterwards that the
  // folder was not replaced.
  writeFileBytes(path + QStringLiteral("/inside"), "x");
  EXPECT_THROW(TPropertyStorage store(path), std::runtime_error);
  EXPECT_EQ(readFileBytes(path + QStringLiteral("/inside")), QByteArray("x"));
  EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bad")));
  EXPECT_EQ(TPropertyStorage::Instance(), nullptr);
}

TEST(TPropertyStorage, AFailedLastWriteIsReportedAndNotRepeated) {
  ScopedDataDir data;
  const QString path = data.file(QStringLiteral("TheQorvane.ini"));
  // Held by pointer so that Close and the destructor can be run as two separate steps.
  auto store = std::make_unique<TPropertyStorage>(path);
  TPropertyStorage::WriteInteger(QStringLiteral("S"), QStringLiteral("K"), 1);
  // Nothing can be renamed over a folder.
  QFile::remove(path);
  QDir().mkpath(path);
  Log::memory().clear();
  // A failed Close returns false but still withdraws the instance. The reset that follows runs the
  // destructor, which must not try again: the message is counted and must appear once.
  EXPECT_FALSE(store->Close());
  EXPECT_EQ(TPropertyStorage::Instance(), nullptr);
  store.reset();
  EXPECT_EQ(
      Log::memory().toText().count(QStringLiteral("Settings: Unable to write settings file <%1>").arg(path)),
      1);
}

// The file may hold passwords: whether new or found readable by others, once
// the store has written it only its owner can read it.
TEST(TPropertyStorage, TheSettingsFileIsReadableByItsOwnerOnly) {
  constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  // Qt reports the rights of the file's owner and those of the current user as separate flags.
  // Masking drops the owner flags, leaving user, group and others to compare with ownerOnly.
  const auto modeOf = [](const QString& path) {
    return QFileInfo(path).permissions() &
           (QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser | QFileDevice::ReadGroup |
            QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
            QFileDevice::WriteOther | QFileDevice::ExeOther);
  };
  const auto ownerOnly = QFileDevice::ReadUser | QFileDevice::WriteUser;
  ScopedDataDir data;
  const QString path = data.file(QStringLiteral("TheQorvane.ini"));
  {
    TPropertyStorage store(path);  // first save: the file is created
    EXPECT_EQ(modeOf(path), ownerOnly);
    // Opens the file to group and others from outside, so that the next save has something to
    // narrow.
    QFile::setPermissions(
        path, QFileDevice::Permissions(kOwnerOnly) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    TPropertyStorage::WriteString(QStringLiteral("Spotify"), QStringLiteral("Password"),
                                  QStringLiteral("secret"));
    ASSERT_TRUE(store.Save());  // a rewrite narrows a wider mode again
    EXPECT_EQ(modeOf(path), ownerOnly);
    EXPECT_TRUE(store.Close());
  }
  EXPECT_EQ(modeOf(path), ownerOnly);
  EXPECT_TRUE(readFileBytes(path).contains("Password=secret"));
  // The file was new, so the store set this global.
  FirstRun = false;
}
