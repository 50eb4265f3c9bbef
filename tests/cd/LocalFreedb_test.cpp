// The local copy of the freedb database: range files walked on a worker thread, the disc's entry
// found wherever it stands in its file, files and entries that are refused, and the chooser when
// several entries match.

#include <QDir>

#include "network/ripper/LocalFreedbFile.h"
#include "tests/cd/RipperFixture.h"

namespace {

const QString kLocalQuery = QStringLiteral("cddb+query+501a202+2+150+15760+420");

// Builds one entry as it stands in a range file, opened by its #FILENAME= line. The title serves
// twice: "Found" gives DTITLE=Found and the tracks "Found one" and "Found two", so a row shows
// which entry was read. The disc length is always 420, whatever the offsets.
QByteArray localEntry(const QByteArray& id, const QList<int>& offsets, const QByteArray& title) {
  QByteArray text = "#FILENAME=" + id + "\n# xmcd\n#\n# Track frame offsets:\n";
  for (int offset : offsets) text += "#\t" + QByteArray::number(offset) + "\n";
  return text + "#\n# Disc length: 420 seconds\nDTITLE=" + title + "\nTTITLE0=" + title +
         " one\nTTITLE1=" + title + " two\n";
}

const QList<int> kDisc{150, 15760};

}  // namespace

class LocalFreedbTest : public RipperFixture {
 protected:
  // The file is closed on return, so its bytes are on disk before the lookup starts. A failed
  // ASSERT leaves just this helper; the calling test runs on.
  void writeFile(const QString& relative, const QByteArray& bytes) {
    const QString path = data.file(QStringLiteral("freedb/") + relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  void check() {
    makeRipper({cueimage::writeTwoTrackDisc(data.path())}).CheckDisc();
    // The database is walked on a worker thread, so rows, log and requests may be looked at only
    // after the lookup has ended.
    ASSERT_TRUE(lookupEnds());
  }
};

TEST_F(LocalFreedbTest, TheEntryIsFoundFirstOrLastInItsFileAndCrLfReadsLikeLf) {
  // Shares the file and the first six digits of the id with the wanted entry; the last two digits
  // and the second offset differ.
  const QByteArray other = localEntry("0501a2ff", {150, 999}, "Other");
  const struct {
    const char* name;
    QByteArray file;
  } cases[] = {
      {"first", localEntry("0501a202", kDisc, "Found") + other},
      {"last", other + localEntry("0501a202", kDisc, "Found")},
      {"cr lf", QByteArray(other + localEntry("0501a202", kDisc, "Found")).replace("\n", "\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    QDir(data.file(QStringLiteral("freedb"))).removeRecursively();
    // The range 00 to 0f covers 05, the first byte of the disc's id.
    writeFile(QStringLiteral("rock/00to0f"), c.file);
    check();
    EXPECT_EQ(rows(), (QStringList{"Found one", "Found two"}));
    EXPECT_EQ(text("Artist"), QStringLiteral("Found"));
    EXPECT_TRUE(log().contains(QStringLiteral("Ripper: Found <1> LocalDB matches")));
  }
  EXPECT_TRUE(requests().isEmpty());
}

TEST_F(LocalFreedbTest, AnEntryWithOneOffsetTooManyIsRefusedAndTheServerAsked) {
  // 31501 is the disc's true lead-out (420 * 75 + 1), but a disc of two tracks has no third track
  // for it to belong to.
  writeFile(QStringLiteral("rock/00to0f"), localEntry("0501a202", {150, 15760, 31501}, "Wrong"));
  serve(kLocalQuery, "200 rock 0501a202 Artist / Album\r\n");
  serve(QStringLiteral("cddb+read+rock+0501a202"), "210 rock 0501a202\r\n# xmcd\r\nTTITLE0=Net\r\n.\r\n");
  check();
  EXPECT_TRUE(log().contains(QStringLiteral("Ripper: Found <0> LocalDB matches! Trying internet instead")));
  EXPECT_EQ(requests(), (QList<QByteArray>{target(kLocalQuery), target("cddb+read+rock+0501a202")}));
  EXPECT_EQ(rows().value(0), QStringLiteral("Net"));
}

TEST_F(LocalFreedbTest, FilesWithoutARangeAndOversizedFilesAreSkippedAndLogged) {
  // The entry inside would match, so the name alone keeps this file out.
  writeFile(QStringLiteral("photos.txt"), localEntry("0501a202", kDisc, "Photo"));
  writeFile(QStringLiteral("misc/00to10"), QByteArray());
  QFile huge(data.file(QStringLiteral("freedb/misc/00to10")));
  // Its range 00 to 10 covers the disc's 05, which leaves the 300 MiB as the reason to skip it.
  ASSERT_TRUE(huge.resize(qint64(300) * 1024 * 1024));  // sparse
  // A matching entry again, under a range that starts at f0 and so excludes 05.
  writeFile(QStringLiteral("ff/f0toff"), localEntry("0501a202", kDisc, "Out of range"));
  check();
  EXPECT_TRUE(log().contains(QStringLiteral("photos.txt>: its name carries no range")));
  EXPECT_TRUE(log().contains(QStringLiteral("00to10>: larger than"))) << log().toStdString();
  EXPECT_TRUE(log().contains(QStringLiteral("Ripper: Found <0> LocalDB matches! Trying internet instead")));
  EXPECT_EQ(requests(), QList<QByteArray>{target(kLocalQuery)});
}

TEST_F(LocalFreedbTest, TwoMatchesOfferTheChooserWithTheirTitlesAndTheInternet) {
  writeFile(QStringLiteral("rock/00to0f"),
            localEntry("0501a202", kDisc, "First / A") + localEntry("0501a202", kDisc, "Second / B"));
  // Not needed for the first choice; it answers the query once "Try internet lookup" is picked
  // below.
  serve(kLocalQuery, "202 No match found\r\n");
  answer.action = ChooserAnswer::Action::PickRow;
  answer.row = 1;
  check();
  EXPECT_EQ(answer.titles, (QStringList{"First / A", "Second / B"}));
  EXPECT_TRUE(answer.internetOffered);
  EXPECT_FALSE(chooser.findChild<QPushButton*>(QStringLiteral("tryInternetButton"))->isVisible());
  EXPECT_EQ(text("Artist"), QStringLiteral("Second"));
  EXPECT_TRUE(log().contains(QStringLiteral("Ripper: Found <2> LocalDB matches")));
  EXPECT_TRUE(requests().isEmpty());

  // "Try internet lookup" asks the server; the flag stays for the next showing.
  answer.action = ChooserAnswer::Action::TryInternet;
  check();
  EXPECT_EQ(requests(), QList<QByteArray>{target(kLocalQuery)});
  // The chooser is the same object in each check(), which is why its flag can outlast one lookup.
  EXPECT_TRUE(chooser.TryInternet());

  // Cancel clears the flag and reads nothing.
  answer.action = ChooserAnswer::Action::Cancel;
  check();
  EXPECT_FALSE(chooser.TryInternet());
  // The one request is still that of the internet step, as the server's list is never emptied
  // here.
  EXPECT_EQ(requests().size(), 1);
  EXPECT_EQ(rows(), (QStringList{"Track 01", "Track 02"}));
}

TEST(LocalFreedbFile, MatchesEntriesListingTheDiscsOffsetsAtMostOnePerTrack) {
  // Minute, second and frame, the last being the lead-out: 3:30:10 is 210 * 75 + 10 = 15760. The
  // offsets of an entry are compared in order from the first track, so a shorter list matches,
  // even an empty one, while one wrong or surplus offset refuses it.
  const CdToc toc{{0, 2, 0}, {3, 30, 10}, {7, 0, 1}};
  const struct {
    QList<int> offsets;
    bool match;
  } cases[] = {
      {{150, 15760}, true},         {{150}, true},         {{}, true},
      {{150, 15760, 31501}, false}, {{150, 15761}, false}, {{151}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::vector<int>(c.offsets.begin(), c.offsets.end())));
    EXPECT_EQ(LocalFreedbFile::MatchEntry(localEntry("0501a202", c.offsets, "T"), toc), c.match);
  }
}

// "a0toff.txt" gives a0 and ff, and what follows the sixth character does not matter. "ph" and
// "0x" are no hexadecimal pairs, and "00to" ends before its second number, so these yield no
// range.
TEST(LocalFreedbFile, RangesComeFromHexadecimalAtNameCharactersOneToTwoAndFiveToSix) {
  using Range = std::optional<std::pair<int, int>>;
  EXPECT_EQ(LocalFreedbFile::Range(QStringLiteral("00to1f")), Range(std::pair(0x00, 0x1f)));
  EXPECT_EQ(LocalFreedbFile::Range(QStringLiteral("a0toff.txt")), Range(std::pair(0xa0, 0xff)));
  EXPECT_EQ(LocalFreedbFile::Range(QStringLiteral("photos.txt")), Range());
  EXPECT_EQ(LocalFreedbFile::Range(QStringLiteral("0xto1f")), Range());
  EXPECT_EQ(LocalFreedbFile::Range(QStringLiteral("00to")), Range());
}
