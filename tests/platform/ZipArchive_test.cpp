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

// Pictures are stored, not deflated, so these members are as large in the
// archive as out of it: only the size limit can refuse them.
TEST_F(ZipArchiveTest, RefusesMembersAboveTheSizeLimit) {
  Log::memory().clear();
  ZipArchive zip;
  ASSERT_TRUE(zip.Open(write({{QStringLiteral("huge.png"), QByteArray(ZipArchive::kMaxMemberSize + 1, '\0')},
                              {QStringLiteral("limit.png"), QByteArray(ZipArchive::kMaxMemberSize, '\0')}})));
  QString why;
  EXPECT_FALSE(zip.Extract(QStringLiteral("huge.png"), &why).has_value());
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Zip: refused member <huge.png>")));
  EXPECT_EQ(zip.Extract(QStringLiteral("limit.png")).value_or(QByteArray()).size(),
            ZipArchive::kMaxMemberSize);
}

struct CostCase {
  const char* name;     // ".bin" members are deflated, ".png" ones stored
  qint64 size;          // of zeros
  qint64 maxBytes;      // the caller's cap
  const char* refusal;  // the log line's tail, null when extracted
};

// What a member may cost is judged from the directory, before any inflating.
TEST_F(ZipArchiveTest, MembersBeyondTheirCapOrAnyRealCompressionAreRefused) {
  constexpr qint64 kMiB = 1024 * 1024;
  const CostCase cases[] = {
      {"small-zeros.bin", ZipArchive::kRatioFreeSize, ZipArchive::kMaxMemberSize, nullptr},
      {"zeros.bin", ZipArchive::kRatioFreeSize + 1, ZipArchive::kMaxMemberSize, ":1"},
      {"bomb.bin", 60 * kMiB, ZipArchive::kMaxMemberSize, ":1"},
      {"large-bomb.bin", 200 * kMiB, ZipArchive::kMaxMemberSize, "(limit 67108864)"},
      {"stored.png", 2 * kMiB, ZipArchive::kMaxMemberSize, nullptr},
      {"capped.png", 2 * kMiB, 2 * kMiB - 1, "(limit 2097151)"},
      {"at-cap.png", 2 * kMiB, 2 * kMiB, nullptr},
  };
  std::vector<std::pair<QString, QByteArray>> members;
  for (const CostCase& c : cases) members.emplace_back(QString::fromLatin1(c.name), QByteArray(c.size, '\0'));
  const QString path = write(members);
  members.clear();
  ZipArchive zip;
  ASSERT_TRUE(zip.Open(path));
  for (const CostCase& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    QString why;
    const std::optional<QByteArray> bytes = zip.Extract(QString::fromLatin1(c.name), &why, c.maxBytes);
    EXPECT_EQ(bytes.has_value(), c.refusal == nullptr) << why.toStdString();
    const QString log = Log::memory().toText();
    if (c.refusal) {
      EXPECT_TRUE(log.contains(QStringLiteral("Zip: refused member <") + QString::fromLatin1(c.name)));
      EXPECT_TRUE(log.contains(QString::fromLatin1(c.refusal))) << log.toStdString();
    } else {
      EXPECT_EQ(bytes.value_or(QByteArray()), QByteArray(c.size, '\0'));
      EXPECT_FALSE(log.contains(QStringLiteral("refused"))) << log.toStdString();
    }
  }
}

// Each member counts once against the archive's budget, however often it is
// extracted again (a skin is read anew at every resize).
TEST_F(ZipArchiveTest, AnArchiveGivesNoMoreThanItsBudget) {
  constexpr qint64 kMember = 1024 * 1024;
  const QByteArray member(kMember, 'm');
  const QString path = write({{QStringLiteral("1.png"), member},
                              {QStringLiteral("2.png"), member},
                              {QStringLiteral("3.png"), member},
                              {QStringLiteral("4.png"), member}});
  ZipArchive zip(3 * kMember);
  ASSERT_TRUE(zip.Open(path));
  for (const char* name : {"1.png", "2.png", "3.png", "1.png", "3.png"})
    EXPECT_TRUE(zip.Extract(QString::fromLatin1(name)).has_value()) << name;
  Log::memory().clear();
  EXPECT_FALSE(zip.Extract(QStringLiteral("4.png")).has_value());
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Zip: refused member <4.png>")));
  // Opened again, the archive has its whole budget back.
  ASSERT_TRUE(zip.Open(path));
  EXPECT_TRUE(zip.Extract(QStringLiteral("4.png")).has_value());
}

// Bytes another reader inflated count against this archive's budget as its
// own would, and are refused where its own would be; a reader that keeps
// quiet refuses the same members without a log line.
TEST_F(ZipArchiveTest, AdmittedMembersCountAgainstTheBudgetAndQuietReadersLogNoRefusal) {
  constexpr qint64 kMember = 1024 * 1024;
  const QByteArray member(kMember, 'm');
  const QString path = write({{QStringLiteral("1.png"), member},
                              {QStringLiteral("2.png"), member},
                              {QStringLiteral("3.png"), member},
                              {QStringLiteral("big.png"), QByteArray(2 * kMember, 'b')}});
  for (const bool logged : {true, false}) {
    SCOPED_TRACE(logged ? "logged" : "quiet");
    ZipArchive zip(2 * kMember);
    zip.SetRefusalsLogged(logged);
    ASSERT_TRUE(zip.Open(path));
    Log::memory().clear();
    EXPECT_FALSE(zip.Admits(zip.FindPath(QStringLiteral("big.png")), kMember));  // beyond the cap
    EXPECT_FALSE(zip.Admits(-1));
    EXPECT_TRUE(zip.Admits(zip.FindPath(QStringLiteral("1.png"))));
    EXPECT_TRUE(zip.Admits(zip.FindPath(QStringLiteral("1.png"))));  // counted once
    EXPECT_FALSE(Log::memory().toText().contains(QStringLiteral("refused")));
    EXPECT_TRUE(zip.Extract(QStringLiteral("2.png")).has_value());
    // The budget is spent: neither reading nor admitting takes another member.
    EXPECT_FALSE(zip.Admits(zip.FindPath(QStringLiteral("3.png"))));
    QString why;
    EXPECT_FALSE(zip.Extract(QStringLiteral("3.png"), &why).has_value());
    EXPECT_TRUE(why.contains(QStringLiteral("Zip: refused member <3.png>"))) << why.toStdString();
    EXPECT_EQ(Log::memory().toText().contains(QStringLiteral("Zip: refused member <3.png>")), logged);
  }
}

// Sets the uncompressed size of every header of the archive's only member.
void declareSize(QByteArray& archive, quint32 size) {
  const struct {
    const char* signature;
    int sizeOffset;
  } headers[] = {{"PK\x03\x04", 22}, {"PK\x01\x02", 24}};
  for (const auto& header : headers) {
    const qsizetype at = archive.indexOf(QByteArray(header.signature, 4));
    ASSERT_GE(at, 0) << header.signature;
    for (int i = 0; i < 4; ++i) archive[at + header.sizeOffset + i] = char((size >> (8 * i)) & 0xFF);
  }
}

// A member whose data goes on past what its headers declare is read up to
// the declared size and one byte more, never to its real end.
TEST_F(ZipArchiveTest, AMemberThatLiesAboutItsSizeIsStoppedThere) {
  constexpr quint32 kDeclared = 1000;
  const QString path = write({{QStringLiteral("liar.bin"), QByteArray(64 * 1024 * 1024, 'z')}});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  QByteArray bytes = file.readAll();
  declareSize(bytes, kDeclared);
  file.seek(0);
  file.write(bytes);
  file.close();

  Log::memory().clear();
  ZipArchive zip;
  ASSERT_TRUE(zip.Open(path));
  QString why;
  EXPECT_FALSE(zip.Extract(QStringLiteral("liar.bin"), &why).has_value());
  EXPECT_TRUE(Log::memory().toText().contains(
      QStringLiteral("Zip: refused member <liar.bin>: it holds more than the 1000 bytes it declares")))
      << Log::memory().toText().toStdString();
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
