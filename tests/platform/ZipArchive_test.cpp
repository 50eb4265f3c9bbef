#include "platform/zip/ZipArchive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/log/Log.h"
#include "platform/zip/ZipWriter.h"

namespace {

class ZipArchiveTest : public ::testing::Test {
 protected:
  QString write(const std::vector<std::pair<QString, QByteArray>>& members, const QByteArray& password = {}) {
    const QString path = dir_.filePath(QStringLiteral("a.zip"));
    ZipWriter writer;
    EXPECT_TRUE(writer.Create(path));
    for (const auto& [name, bytes] : members) EXPECT_TRUE(writer.Add(name, bytes, password));
    EXPECT_TRUE(writer.Finish()) << writer.LastError().toStdString();
    return path;
  }
  QTemporaryDir dir_;
};

TEST_F(ZipArchiveTest, LooksUpByFileNameAndExtractsByPathIgnoringCase) {
  ZipArchive zip;
  ASSERT_TRUE(zip.Open(write(
      {{QStringLiteral("Dock/small/DockTopLeft.png"), "dock"}, {QStringLiteral("background.PNG"), "back"}})));
  EXPECT_EQ(zip.FileNames(),
            QStringList({QStringLiteral("DockTopLeft.png"), QStringLiteral("background.PNG")}));
  const struct {
    const char* asked;
    int byFileName;
    int byPath;
  } cases[] = {{"BackGround.png", 1, 1},
               {"dock\\SMALL\\docktopleft.png", 0, 0},
               {"Dock\\large\\DockTopLeft.png", 0, -1},
               {"DockTopLeft.png", 0, -1},
               {"missing.png", -1, -1}};
  for (const auto& c : cases) {
    const QString asked = QString::fromLatin1(c.asked);
    EXPECT_EQ(zip.FindFileName(asked), c.byFileName) << c.asked;
    EXPECT_EQ(zip.FindPath(asked), c.byPath) << c.asked;
    EXPECT_EQ(zip.Extract(asked).has_value(), c.byPath >= 0) << c.asked;
  }
  EXPECT_EQ(zip.Extract(QStringLiteral("Dock\\small\\DockTopLeft.png")).value_or(QByteArray()),
            QByteArray("dock"));
}

TEST_F(ZipArchiveTest, EncryptedMembersNeedTheirPassword) {
  ZipArchive zip;
  ASSERT_TRUE(zip.Open(write({{QStringLiteral("positions.ini"), "[General]"}}, "secret")));
  EXPECT_TRUE(zip.IsEncrypted(0));
  for (const QByteArray& password : {QByteArray(), QByteArray("wrong")}) {
    zip.SetPassword(password);
    EXPECT_FALSE(zip.ExtractIndex(0).has_value()) << password.constData();
  }
  zip.SetPassword("secret");
  EXPECT_EQ(zip.ExtractIndex(0).value_or(QByteArray()), QByteArray("[General]"));
}

// A damaged member shows only at its end, where the check sum is compared.
// Old zip encryption lets one wrong password in 256 past its first check, so
// many archives are tried.
TEST_F(ZipArchiveTest, AMemberWhoseCheckSumFailsIsNotExtracted) {
  const QByteArray picture(3000, 'p');
  const QString path = write({{QStringLiteral("Settings.png"), picture}});
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(picture);
    ASSERT_GE(at, 0);
    bytes[at + 1500] = 'q';
    file.seek(0);
    file.write(bytes);
  }
  ZipArchive damaged;
  ASSERT_TRUE(damaged.Open(path));
  QString why;
  EXPECT_FALSE(damaged.Extract(QStringLiteral("Settings.png"), &why).has_value());
  EXPECT_FALSE(why.isEmpty());

  int wrongPasswordsLetIn = 0;
  for (int archive = 0; archive < 600; ++archive) {
    ZipArchive zip;
    ASSERT_TRUE(zip.Open(write({{QStringLiteral("Settings.png"), picture}}, "secret")));
    zip.SetPassword("another one");
    if (zip.ExtractIndex(0).has_value()) ++wrongPasswordsLetIn;
  }
  EXPECT_EQ(wrongPasswordsLetIn, 0);
}

TEST_F(ZipArchiveTest, RefusesMembersAboveTheSizeLimit) {
  Log::memory().clear();
  ZipArchive zip;
  ASSERT_TRUE(zip.Open(write({{QStringLiteral("huge.bin"), QByteArray(ZipArchive::kMaxMemberSize + 1, '\0')},
                              {QStringLiteral("limit.bin"), QByteArray(ZipArchive::kMaxMemberSize, '\0')}})));
  QString why;
  EXPECT_FALSE(zip.Extract(QStringLiteral("huge.bin"), &why).has_value());
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Zip: refused member <huge.bin>")));
  EXPECT_EQ(zip.Extract(QStringLiteral("limit.bin")).value_or(QByteArray()).size(),
            ZipArchive::kMaxMemberSize);
}

TEST_F(ZipArchiveTest, FilesThatAreNoArchiveAreRefused) {
  const QString folder = dir_.filePath(QStringLiteral("folder.zip"));
  QDir().mkpath(folder);
  const QString empty = dir_.filePath(QStringLiteral("empty.zip"));
  QFile(empty).open(QIODevice::WriteOnly);
  ZipArchive zip;
  for (const QString& path : {folder, empty, dir_.filePath(QStringLiteral("none.zip"))}) {
    QString why;
    EXPECT_FALSE(zip.Open(path, &why)) << path.toStdString();
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(zip.IsOpen());
  }
}

}  // namespace
