// The server road of the title lookup: the exact requests each query reply leads to, the chooser
// for several inexact matches, and failures that leave the placeholder rows.

#include "tests/cd/RipperFixture.h"

namespace {

// Frames run at 75 a second, so 150 is the two-second lead before track one and 15760 is 210 s and
// 10 frames (210 * 75 + 10); 420 is the disc's length in seconds. The query drops the id's leading
// zero, while the replies and the read requests carry all eight digits.
const QString kServerQuery = QStringLiteral("cddb+query+501a202+2+150+15760+420");

QByteArray record(const QByteArray& title) {
  return "210 rock 0501a202 CD database entry follows\r\n# xmcd\r\nDTITLE=" + title +
         "\r\nTTITLE0=One\r\nTTITLE1=Two\r\n.\r\n";
}

}  // namespace

class FreedbServerTest : public RipperFixture {
 protected:
  // Reads the disc without showing the window. Showing it would ask for the sites first and put
  // one more request ahead of the query that these tests expect.
  void check() { makeRipper({cueimage::writeTwoTrackDisc(data.path())}).CheckDisc(); }
};

// An exact match, a lone inexact one and the first of several exact ones are read without asking;
// two inexact ones go to the chooser.
TEST_F(FreedbServerTest, EachQueryReplyLeadsToItsReadRequest) {
  const struct {
    const char* name;
    QByteArray reply;
    QList<QByteArray> reads;  // after the query
    int chooserShown;
  } cases[] = {
      {"exact", "200 rock 0501a202 Artist / Album\r\n", {target("cddb+read+rock+0501a202")}, 0},
      {"several exact",
       "210 Found exact matches, list follows (until terminating `.')\r\nfolk 0501a202 First / One\r\n"
       "jazz 0501a202 Second / Two\r\n.\r\n",
       {target("cddb+read+folk+0501a202")},
       0},
      {"one inexact",
       "211 Found inexact matches\r\nblues 0501a203 Only / One\r\n.\r\n",
       {target("cddb+read+blues+0501a203")},
       0},
      {"no inexact", "211 Found inexact matches\r\n.\r\n", {}, 0},
      {"two inexact",
       "211 Found inexact matches\r\nblues 0501a203 Near / One\r\nrock 0501a204 Close / Two\r\n.\r\n",
       {target("cddb+read+rock+0501a204")},
       1},
      {"no match", "202 No match found\r\n", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    // Row 1 is the second title, so "two inexact" must read 0501a204. Had the answer been ignored
    // and the first row taken, the request would name 0501a203.
    answer = ChooserAnswer{ChooserAnswer::Action::PickRow, 1};
    answer.shown = 0;
    // The server keeps its list of requests across the cases, so each case compares just what came
    // after this mark.
    const qsizetype before = http.requestTargets().size();
    serve(kServerQuery, c.reply);
    for (const QByteArray& read : c.reads)
      http.add(read.toStdString(), TinyHttpServer::page(record("Artist / Album")));
    check();
    QList<QByteArray> expected{target(kServerQuery)};
    expected += c.reads;
    EXPECT_EQ(onceInARow(http.requestTargets().mid(before)), expected);
    EXPECT_EQ(answer.shown, c.chooserShown);
    // Without a read request there are no titles to fill in, and the rows keep their numbered
    // placeholders.
    EXPECT_EQ(rows(),
              c.reads.isEmpty() ? (QStringList{"Track 01", "Track 02"}) : (QStringList{"One", "Two"}));
  }
}

TEST_F(FreedbServerTest, TheChooserListsTheInexactTitlesWithoutTheInternetButton) {
  serve(kServerQuery,
        "211 Found inexact matches\r\nblues 0501a203 Near / One\r\nrock 0501a204 \"Close\" / Two\r\n.\r\n");
  answer.action = ChooserAnswer::Action::Cancel;
  check();
  // The quotes around Close in the reply are gone from the chooser's title.
  EXPECT_EQ(answer.titles, (QStringList{"Near / One", "Close / Two"}));
  EXPECT_FALSE(answer.internetOffered);
  EXPECT_EQ(requests(), QList<QByteArray>{target(kServerQuery)});
}

TEST_F(FreedbServerTest, FailedRequestsKeepThePlaceholderRowsAndAreLogged) {
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  const struct {
    const char* name;
    // Run inside the loop, not while the table is built, since each step changes the server or the
    // environment that the next check() meets.
    std::function<void()> prepare;
  } cases[] = {
      {"refused",
       [] { qputenv("QORVANE_FREEDB_SERVER", QUrl(TinyHttpServer::closedPortUrl()).authority().toUtf8()); }},
      {"too large", [this] { serve(kServerQuery, QByteArray(2 * 1024 * 1024, 'x')); }},
      {"time-out", [&] { serve(kServerQuery, silent); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    c.prepare();
    check();
    EXPECT_EQ(rows(), (QStringList{"Track 01", "Track 02"}));
    EXPECT_TRUE(log().contains(QStringLiteral("Ripper->CheckDisc: Error <"))) << log().toStdString();
    EXPECT_FALSE(log().contains(QStringLiteral("Ripper->CheckDisk: Reply")));
    // The refused case pointed the variable at a closed port. Without this line the later cases
    // would fail for that reason and not for their own.
    qputenv("QORVANE_FREEDB_SERVER", QUrl(http.url("/")).authority().toUtf8());
  }
}

// The command goes into the address as it stands, its plus signs serving as the spaces of the
// protocol. The hello joins user, host, client name and client version in the same way.
TEST_F(FreedbServerTest, TheAddressCarriesTheHelloAndTheProtocolLevel) {
  EXPECT_EQ(FreedbClient::Address(QStringLiteral("host:8880"), QStringLiteral("cddb+read+rock+0501a202"))
                .toString(),
            QStringLiteral("http://host:8880/~cddb/cddb.cgi?cmd=cddb+read+rock+0501a202&hello=xobul+") +
                QLatin1String(FreedbClient::kHelloHost) + QStringLiteral("+xmcd+2.1&proto=5"));
}
