// Disc images whose files are no disc: a pipe, a folder, a device, a missing or a huge file as the
// cue sheet, as its data or as an .nrg. Each is listed with the reason and never handed to
// libcdio, whose blocking open would hold the window for good; a good image beside it still reads.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <functional>

#include "platform/cd/CdDrives.h"
#include "platform/cd/DiscImageCheck.h"
#include "tests/cd/RipperFixture.h"
#include "tests/support/PipeRelease.h"

namespace {

// The longest one case may take; libcdio blocked on a pipe would take for ever.
constexpr int kCaseDeadlineMs = 5000;

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

void makeFifo(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << qPrintable(path);
}

void makeSparse(const QString& path, qint64 bytes) {
  QDir().mkpath(QFileInfo(path).path());
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, bytes), 0);
  ::close(fd);
}

// A one-track sheet whose FILE line names data.
QByteArray sheetNaming(const QByteArray& data) {
  return "FILE \"" + data + "\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
}

struct RefusalCase {
  const char* name;
  // Makes the bad image in folder and returns its path; adds the pipes it made to pipes.
  std::function<QString(const QString& folder, QStringList& pipes)> make;
  // What the reason says.
  QString reason;
};

const RefusalCase kCases[] = {
    {"data file a pipe",
     [](const QString& folder, QStringList& pipes) {
       writeFile(folder + "/p.cue", sheetNaming("p.bin"));
       makeFifo(folder + "/p.bin");
       pipes << folder + "/p.bin";
       return folder + "/p.cue";
     },
     "data file <p.bin>: a pipe"},
    {"data file a folder",
     [](const QString& folder, QStringList&) {
       writeFile(folder + "/f.cue", sheetNaming("f.bin"));
       QDir().mkpath(folder + "/f.bin");
       return folder + "/f.cue";
     },
     "data file <f.bin>: a folder"},
    {"data file a link to /dev/zero",
     [](const QString& folder, QStringList&) {
       writeFile(folder + "/z.cue", sheetNaming("z.bin"));
       QFile::link(QStringLiteral("/dev/zero"), folder + "/z.bin");
       return folder + "/z.cue";
     },
     "data file <z.bin>: a device"},
    {"data file missing",
     [](const QString& folder, QStringList&) {
       writeFile(folder + "/m.cue", sheetNaming("m.bin"));
       return folder + "/m.cue";
     },
     "data file <m.bin>: missing"},
    {"data file a huge sparse file",
     [](const QString& folder, QStringList&) {
       writeFile(folder + "/h.cue", sheetNaming("h.bin"));
       makeSparse(folder + "/h.bin", DiscImageCheck::kMaxDataBytes + 1);
       return folder + "/h.cue";
     },
     "data file <h.bin>: larger than " + QString::number(DiscImageCheck::kMaxDataBytes) + " bytes"},
    {"a second FILE line naming a pipe",
     [](const QString& folder, QStringList& pipes) {
       cueimage::writeTwoTrackDisc(folder, QStringLiteral("two"));
       writeFile(folder + "/two.cue", sheetNaming("two.bin") +
                                          "FILE other.bin BINARY\n  TRACK 02 AUDIO\n"
                                          "    INDEX 01 00:00:00\n");
       makeFifo(folder + "/other.bin");
       pipes << folder + "/other.bin";
       return folder + "/two.cue";
     },
     "data file <other.bin>: a pipe"},
    {"a FILE line naming /dev/zero",
     [](const QString& folder, QStringList&) {
       cueimage::writeTwoTrackDisc(folder, QStringLiteral("dev"));
       writeFile(folder + "/dev.cue", "file \"/dev/zero\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
       return folder + "/dev.cue";
     },
     "data file </dev/zero>: a device"},
    {"a sheet naming more files than a disc has tracks",
     [](const QString& folder, QStringList&) {
       cueimage::writeTwoTrackDisc(folder, QStringLiteral("many"));
       QByteArray sheet;
       for (int i = 0; i < 100; ++i) sheet += sheetNaming("many.bin");
       writeFile(folder + "/many.cue", sheet);
       return folder + "/many.cue";
     },
     "names more than 99 data files"},
    {"the sheet a pipe",
     [](const QString& folder, QStringList& pipes) {
       makeFifo(folder + "/s.cue");
       writeFile(folder + "/s.bin", QByteArray(2352, '\0'));
       pipes << folder + "/s.cue";
       return folder + "/s.cue";
     },
     "a pipe"},
    {"the sheet a folder",
     [](const QString& folder, QStringList&) {
       QDir().mkpath(folder + "/dir.cue");
       return folder + "/dir.cue";
     },
     "a folder"},
    {"the sheet a huge sparse file",
     [](const QString& folder, QStringList&) {
       makeSparse(folder + "/big.cue", DiscImageCheck::kMaxCueBytes + 1);
       return folder + "/big.cue";
     },
     QStringLiteral("larger than %1 bytes").arg(DiscImageCheck::kMaxCueBytes)},
    {"the sheet missing", [](const QString& folder, QStringList&) { return folder + "/gone.cue"; },
     "missing"},
    {"an .nrg a pipe",
     [](const QString& folder, QStringList& pipes) {
       makeFifo(folder + "/n.nrg");
       pipes << folder + "/n.nrg";
       return folder + "/n.nrg";
     },
     "a pipe"},
    {"an .nrg a link to /dev/zero",
     [](const QString& folder, QStringList&) {
       QDir().mkpath(folder);
       QFile::link(QStringLiteral("/dev/zero"), folder + "/zero.nrg");
       return folder + "/zero.nrg";
     },
     "a device"},
    {"an .nrg a huge sparse file",
     [](const QString& folder, QStringList&) {
       makeSparse(folder + "/huge.nrg", DiscImageCheck::kMaxNrgBytes + 1);
       return folder + "/huge.nrg";
     },
     QStringLiteral("larger than %1 bytes").arg(DiscImageCheck::kMaxNrgBytes)},
    {"neither a sheet nor an .nrg",
     [](const QString& folder, QStringList&) {
       writeFile(folder + "/disc.iso", QByteArray(2352, '\0'));
       return folder + "/disc.iso";
     },
     "not a .cue or .nrg image"},
};

class DiscImageRefusalTest : public RipperFixture {
 protected:
  // The bad image of the case, in a folder of its own.
  QString makeBad(const RefusalCase& c, QStringList& pipes) {
    const QString folder = data.path() + QStringLiteral("/bad");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    reason = c.reason;
    return c.make(folder, pipes);
  }
  QString good() { return cueimage::writeTwoTrackDisc(data.path() + QStringLiteral("/good")); }

  QString reason;
};

}  // namespace

TEST_F(DiscImageRefusalTest, TheDrivesRefuseEachBadImageWithItsReasonAndStillReadTheGoodOne) {
  for (const RefusalCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    QStringList pipes;
    const QString bad = makeBad(c, pipes);
    const QString goodImage = good();
    ScopedEnvironmentValue images("QORVANE_CD_IMAGES");
    images.Set((bad + QLatin1Char(':') + goodImage).toUtf8().constData());
    PipeRelease release(pipes, kCaseDeadlineMs);
    QElapsedTimer clock;
    clock.start();

    std::unique_ptr<CdDrives> drives = CreateCdDrives();
    const QStringList names = drives->DriveNames();
    ASSERT_GE(names.size(), 2);
    const int badDrive = int(names.size()) - 2;
    const int goodDrive = badDrive + 1;
    EXPECT_EQ(names.mid(badDrive), (QStringList{bad, goodImage}));
    EXPECT_EQ(drives->Refusal(badDrive), reason);
    EXPECT_TRUE(drives->Refusal(goodDrive).isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral("CD: Refusing disc image <%1>: %2").arg(bad, reason)))
        << qPrintable(log());

    EXPECT_FALSE(drives->IsReady(badDrive));
    EXPECT_FALSE(drives->OpenDisc(badDrive));
    CdReadError error = CdReadError::None;
    EXPECT_FALSE(drives->OpenTrack(badDrive, 1, error));
    EXPECT_EQ(error, CdReadError::NoDisc);

    EXPECT_TRUE(drives->IsReady(goodDrive));
    std::unique_ptr<CdDisc> disc = drives->OpenDisc(goodDrive);
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->TrackCount(), 2);

    EXPECT_LT(clock.elapsed(), kCaseDeadlineMs);
    EXPECT_FALSE(release.fired()) << "libcdio was left to open a pipe";
  }
}

TEST_F(DiscImageRefusalTest, TheRipperOpensWithTheRefusalListedAndReadsTheGoodImage) {
  QStringList pipes;
  const QString bad = makeBad(kCases[0], pipes);
  const QString goodImage = good();
  PipeRelease release(pipes, kCaseDeadlineMs);
  TRipperForm& ripper = makeRipper({bad, goodImage});
  auto* drives = field<QComboBox>("drivesComboBox");
  ASSERT_GE(drives->count(), 2);
  const int badRow = drives->count() - 2;
  drives->setCurrentIndex(badRow);
  ripper.show();  // reads the selected drive: the refused image

  EXPECT_EQ(drives->itemText(badRow), bad + QStringLiteral(" (refused: %1)").arg(reason));
  EXPECT_EQ(drives->itemText(badRow + 1), goodImage);
  EXPECT_TRUE(ripper.isVisible());
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_TRUE(log().contains(QStringLiteral("No DiscId found!")));

  drives->setCurrentIndex(badRow + 1);
  ripper.CheckDisc();
  EXPECT_EQ(rows().size(), 2);
  EXPECT_TRUE(log().contains(QStringLiteral("Ripper: DiscId found <0501A202>")));
  EXPECT_FALSE(release.fired()) << "libcdio was left to open a pipe";
}

TEST(CueFileNames, TheFileLinesNamesAreTakenAsWritten) {
  const struct {
    const char* name;
    QByteArray cue;
    QStringList names;
  } cases[] = {
      {"quoted with blanks", "FILE \"a b.bin\" BINARY\n", {"a b.bin"}},
      {"unquoted", "FILE a.bin BINARY\n", {"a.bin"}},
      {"CR LF, indented, lower case, after a BOM",
       "\xEF\xBB\xBFREM x\r\n  file \"x.bin\" WAVE\r\n\tFILE y.bin BINARY\r\n",
       {"x.bin", "y.bin"}},
      {"no closing quote", "FILE \"open.bin\n", {"open.bin"}},
      {"without a name", "FILE\n", {""}},
      {"other keywords", "FILENAME x\nTITLE \"FILE a\"\nREM FILE b\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DiscImageCheck::CueFileNames(c.cue), c.names);
  }
}
