// The table of contents read from a disc image, the freedb disc id computed from it, the track
// rows, and the query the id leads to.

#include "tests/cd/RipperFixture.h"

using cueimage::frames;

namespace {

struct TocCase {
  const char* name;
  QList<cueimage::Track> tracks;
  int lastLength;
  QList<int> offsets;  // track offsets, then the lead-out
  QString discId;
  QString query;  // empty: not checked
};

}  // namespace

class DiscTocTest : public RipperFixture {};

TEST_F(DiscTocTest, ReadsOffsetsLeadOutAndDiscIdOfGeneratedImages) {
  const TocCase cases[] = {
      {"normal",
       {{frames(0, 2, 0)}, {frames(3, 30, 10)}},
       frames(3, 29, 65),
       {150, 15760, frames(7, 0, 1)},
       "0501A202",
       "cddb+query+501a202+2+150+15760+420"},
      {"frames do not count",
       {{frames(0, 2, 74)}, {frames(3, 30, 10)}},
       frames(3, 29, 65),
       {224, 15760, frames(7, 0, 1)},
       "0501A202",
       "cddb+query+501a202+2+224+15760+420"},
      {"three tracks",
       {{frames(0, 2, 0)}, {frames(4, 10, 30)}, {frames(8, 0, 0)}},
       frames(3, 0, 0),
       {150, 18780, 36000, frames(11, 0, 1)},
       "15029203",
       "cddb+query+15029203+3+150+18780+36000+660"},
      {"late first track",
       {{frames(1, 5, 0)}, {frames(4, 0, 0)}},
       frames(2, 0, 0),
       {4875, 18000, frames(6, 0, 1)},
       "11012702",
       ""},
      {"data track first",
       {{frames(0, 2, 0), false}, {frames(1, 0, 0)}, {frames(2, 0, 0)}},
       frames(1, 0, 0),
       {150, 4500, 9000, frames(3, 0, 1)},
       "0B00B203",
       ""},
  };
  for (const TocCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString image = cueimage::write(data.path() + QStringLiteral("/") + QString::fromLatin1(c.name),
                                          QStringLiteral("d"), c.tracks, c.lastLength);
    http.add(target(c.query).toStdString(), TinyHttpServer::page("202 No match found\r\n"));
    TRipperForm& ripper = makeRipper({image});
    ripper.CheckDisc();
    QList<int> offsets;
    for (const CCDDBTrackPosition& entry : ripper.Toc()) offsets.append(entry.FrameOffset());
    EXPECT_EQ(offsets, c.offsets);
    EXPECT_EQ(QStringLiteral("%1").arg(quint32(ripper.DiscId()), 8, 16, QLatin1Char('0')).toUpper(),
              c.discId);
    EXPECT_EQ(rows().size(), c.tracks.size());
    EXPECT_TRUE(
        log().contains(QStringLiteral("Ripper: DiscId found <%1> on drive <%2>").arg(c.discId, image)));
    if (!c.query.isEmpty()) EXPECT_EQ(requests().value(requests().size() - 1), target(c.query));
  }
}

TEST_F(DiscTocTest, TheLeadOutEntryCarriesMinutesSecondsAndFrames) {
  TRipperForm& ripper = makeRipper({cueimage::writeTwoTrackDisc(data.path())});
  ripper.CheckDisc();
  ASSERT_EQ(ripper.Toc().size(), 3);
  EXPECT_EQ(ripper.Toc()[0], (CCDDBTrackPosition{0, 2, 0}));
  EXPECT_EQ(ripper.Toc()[1], (CCDDBTrackPosition{3, 30, 10}));
  EXPECT_EQ(ripper.Toc()[2], (CCDDBTrackPosition{7, 0, 1}));
  EXPECT_EQ(ripper.LastCdError(), 0);
  EXPECT_TRUE(log().contains(QStringLiteral("Ripper: DiscId found <0501A202> on drive <%1>").arg(disc())));
}

TEST_F(DiscTocTest, ThirteenTracksGiveNumberedRowsAllTicked) {
  makeRipper({cueimage::writeDiscOfTracks(data.path(), 13)}).CheckDisc();
  QStringList expected;
  for (int track = 1; track <= 13; ++track)
    expected.append(QStringLiteral("Track %1").arg(track, 2, 10, QLatin1Char('0')));
  EXPECT_EQ(rows(), expected);
  EXPECT_TRUE(allTicked());
}

TEST_F(DiscTocTest, NoDiscReadsAsNoIdWithoutRowsOrLookup) {
  const QString dataOnly =
      cueimage::write(data.path() + QStringLiteral("/data"), QStringLiteral("d"),
                      {{frames(0, 2, 0), false}, {frames(1, 0, 0), false}}, frames(1, 0, 0));
  const QString malformed = data.file(QStringLiteral("bad.cue"));
  QFile bad(malformed);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("this is not a cue sheet\n");
  bad.close();
  const QString cases[] = {dataOnly, data.file(QStringLiteral("missing.cue")), malformed};
  for (const QString& image : cases) {
    SCOPED_TRACE(image.toStdString());
    Log::memory().clear();
    TRipperForm& ripper = makeRipper({image});
    ripper.CheckDisc();
    EXPECT_EQ(ripper.DiscId(), -1);
    EXPECT_TRUE(ripper.Toc().isEmpty());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(log().contains(QStringLiteral("No DiscId found!")));
  }
  EXPECT_TRUE(requests().isEmpty());
}

TEST_F(DiscTocTest, WithoutDrivesTheCheckSaysSo) {
  ScopedEnvironmentValue noDevices("QORVANE_CD_IMAGES");
  TRipperForm& ripper = makeRipper({});
  if (!field<QComboBox>("drivesComboBox")->currentText().isEmpty())
    GTEST_SKIP() << "this machine has a CD drive";
  ripper.CheckDisc();
  EXPECT_TRUE(log().contains(QStringLiteral("ERROR No drives found!")));
  EXPECT_EQ(ripper.DiscId(), -1);
}

TEST_F(DiscTocTest, ImagesFollowTheDrivesNamedByTheirPaths) {
  const QString first = cueimage::writeTwoTrackDisc(data.path() + QStringLiteral("/a"));
  const QString second = cueimage::writeTwoTrackDisc(data.path() + QStringLiteral("/b"));
  TRipperForm& ripper = makeRipper({first, second});
  const QStringList names = ripper.FillDriveList();
  ASSERT_GE(names.size(), 2);
  EXPECT_EQ(names.mid(names.size() - 2), (QStringList{first, second}));
}
