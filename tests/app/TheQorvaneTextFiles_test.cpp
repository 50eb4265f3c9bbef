// The real program against text files in every form a venue's machine may
// hold them: whatever line ends and byte-order mark they have they read
// alike, and a file the player cannot read is kept byte for byte: never
// written back, never the cause of a reset of the user's other files.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <map>

#include "tests/app/PlayerDataFolder.h"
#include "tests/app/PlayerFolders.h"
#include "tests/app/PlayerProcess.h"
#include "tests/support/TextFileForms.h"

namespace {

// A stopped player is up when it takes longer than this to exit.
constexpr int kExitMs = 5000;

const QString kSettings = QStringLiteral("TheQorvane.ini");
const QString kLanguage = QStringLiteral("languages/english.ini");

// Binary bytes with control characters and line ends among them.
QByteArray binaryBytes() {
  QByteArray bytes(8192, Qt::Uninitialized);
  for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919 + i / 13) % 256);
  return bytes;
}

// The player's own data folder plus a language file of the user's.
struct UsedDataFolder : PlayerDataFolder {
  explicit UsedDataFolder(const PlayerFolders& folders) : PlayerDataFolder(folders) {
    files[kLanguage] = "[VERSION]\r\nVERSION=1\r\n\r\n[Other]\r\nLibrary=My library\r\n";
    writeText(path(kLanguage), files[kLanguage]);
  }
  void replace(const QString& name, const QByteArray& bytes) {
    files[name] = bytes;
    writeText(path(name), bytes);
  }
  void expectEveryFileAsItWas() const {
    for (const auto& [name, bytes] : files) {
      if (name == QStringLiteral("queue.qvp")) continue;  // taken in, saved anew
      SCOPED_TRACE(qPrintable(name));
      EXPECT_EQ(readText(path(name)), bytes);
    }
  }
};

}  // namespace

// A settings file of binary data or of UTF-16 without its mark is refused:
// the player says so and stops, and no file of the data folder changes; the
// library file is not put aside, the language file not replaced.
TEST(TheQorvaneTextFiles, ASettingsFileThatCannotBeReadIsRefusedAndNothingIsReset) {
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"UTF-16 without BOM",
       Utf16WithoutBom({QStringLiteral("[FirstTimeEver]"), QStringLiteral("FirstTime=false"),
                        QStringLiteral("[MusicRoots]"), QStringLiteral("Count=2")})},
      {"binary", binaryBytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFolders folders;
    UsedDataFolder data(folders);
    data.replace(kSettings, c.bytes);
    PlayerProcess player(folders, {});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(player.waitForStandardError(
        QStringLiteral("Unable to read settings file <%1>: line").arg(data.path(kSettings))));
    ASSERT_TRUE(player.stop(kExitMs));
    EXPECT_TRUE(player.exitedCleanly());
    // Not even the saved queue was taken in.
    EXPECT_EQ(readText(data.path(QStringLiteral("queue.qvp"))), data.files[QStringLiteral("queue.qvp")]);
    data.expectEveryFileAsItWas();
    EXPECT_FALSE(QFileInfo::exists(data.path(kSettings + QStringLiteral(".bad"))));
  }
}

// The settings file with CR alone ending its lines, or as UTF-16 after its
// mark, keeps its roots: the library is read from its file, not put aside,
// and the file is written back as UTF-8 with the same settings.
TEST(TheQorvaneTextFiles, ASettingsFileInAnyFormKeepsItsRootsAndTheLibrary) {
  for (const char* form :
       {"CR, UTF-8", "CR, UTF-8 with BOM", "CR LF, UTF-16 LE with BOM", "LF, UTF-16 BE with BOM"}) {
    SCOPED_TRACE(form);
    PlayerFolders folders;
    UsedDataFolder data(folders);
    const QByteArray written = data.files[kSettings];
    const QStringList lines =
        QString::fromUtf8(written.mid(kUtf8Bom.size())).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const TextFileForm& textForm : TextFileForms(lines)) {
      if (textForm.name == form) data.replace(kSettings, textForm.bytes);
    }
    ASSERT_NE(data.files[kSettings], written);
    PlayerProcess player(folders, {});
    ASSERT_TRUE(player.start());
    // The saved queue's song is a library song: taken in only once the library is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.queueTakenIn(); }, PlayerProcess::kTimeoutMs));
    ASSERT_TRUE(player.stop(kExitMs));
    EXPECT_TRUE(player.exitedCleanly());
    const QByteArray settings = readText(data.path(kSettings));
    EXPECT_TRUE(settings.startsWith(kUtf8Bom + "[FirstTimeEver]\r\nFirstTime=false\r\n"));
    EXPECT_TRUE(settings.contains("\r\nPath_1=" + data.music.path().toUtf8() + "\r\n"))
        << settings.constData();
    EXPECT_EQ(readText(data.path(QStringLiteral("Library.db"))), data.files[QStringLiteral("Library.db")]);
    EXPECT_FALSE(QFileInfo::exists(data.path(kSettings + QStringLiteral(".bad"))));
  }
}

// Play counts, durations and the language file, each unreadable in turn: the
// player runs on and stops as always, and the file stays byte for byte.
TEST(TheQorvaneTextFiles, AnUnreadableDataFileIsKeptByteForByte) {
  const QStringList countLines = {QStringLiteral("00005#/m/a.mp3"), QStringLiteral("00002#/m/b.mp3")};
  const struct {
    const char* name;
    QString file;
    QByteArray bytes;
    QString logged;  // the log line that tells of it
  } cases[] = {
      {"usage.db as UTF-16 without BOM", QStringLiteral("usage.db"), Utf16WithoutBom(countLines),
       QStringLiteral("usage.db was not read whole - kept as it is")},
      {"usage.db binary", QStringLiteral("usage.db"), binaryBytes(),
       QStringLiteral("usage.db was not read whole - kept as it is")},
      {"duration.db as UTF-16 without BOM", QStringLiteral("duration.db"), Utf16WithoutBom(countLines),
       QStringLiteral("duration.db was not read whole - kept as it is")},
      {"duration.db binary", QStringLiteral("duration.db"), binaryBytes(),
       QStringLiteral("duration.db was not read whole - kept as it is")},
      {"language file as UTF-16 without BOM", kLanguage,
       Utf16WithoutBom({QStringLiteral("[Other]"), QStringLiteral("Library=My library")}),
       QStringLiteral("english.ini>: line 1 is no translation - kept as it is")},
      {"language file binary", kLanguage, binaryBytes(), QStringLiteral("is no translation - kept as it is")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerFolders folders;
    UsedDataFolder data(folders);
    data.replace(c.file, c.bytes);
    PlayerProcess player(folders, {});
    ASSERT_TRUE(player.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.queueTakenIn(); }, PlayerProcess::kTimeoutMs));
    ASSERT_TRUE(player.stop(kExitMs));
    EXPECT_TRUE(player.exitedCleanly());
    EXPECT_EQ(readText(data.path(c.file)), c.bytes);
    EXPECT_TRUE(logText(folders).contains(c.logged)) << qPrintable(c.logged);
    // The other files are written as always.
    EXPECT_TRUE(readText(data.path(kSettings)).contains(configVersionLine()));
  }
}
