// The server list rebuilt from the selected server's mirrors: only http mirrors are taken, and a
// reply without any keeps the rows there were; a server that never answers or drips holds the
// window no longer than the request's deadline, or than the player's close.

#include <QElapsedTimer>

#include "core/ProcessValues.h"
#include "tests/cd/RipperFixture.h"

// Points the ripper's server list at a local HTTP server and compares the combo's rows after
// GetSites has returned. GetSites reports back through the rows and the log: a reply or an error
// line, then Done as the last line, whatever the outcome. The ripper takes its first row from the
// server named in the environment, so that address must be set before makeRipper, and it is the
// row expected whenever no mirror was taken. Showing the window runs the same step ahead of the
// disc lookup.
class FreedbSitesTest : public RipperFixture {};

TEST_F(FreedbSitesTest, OnlyHttpMirrorsReplaceTheRowsAndOtherwiseTheRowsStay) {
  const QString own = QUrl(http.url("/")).authority();
  const struct {
    const char* name;
    QByteArray reply;
    QStringList rows;
  } cases[] = {
      {"http and others",
       "210 OK, site information follows (until terminating `.')\r\n"
       "one.example cddbp 8880 N000.00 W000.00 Random\r\n"
       "two.example http 80 /~cddb/cddb.cgi N000.00 W000.00 Random\r\n"
       "three.example http 8080 /~cddb/cddb.cgi N000.00 W000.00 Random\r\n.\r\n",
       {"two.example:80", "three.example:8080"}},
      {"other protocols only", "210 OK\r\none.example cddbp 8880 N000.00 W000.00 Random\r\n.\r\n", {own}},
      {"junk", "no freedb here", {own}},
      {"210 without mirrors", "210 OK\r\n.\r\n", {own}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    serve(QStringLiteral("sites"), c.reply);
    // A new ripper for each case starts again from the single own row; the mirrors taken in the
    // first case would otherwise still be listed in the next.
    TRipperForm& ripper = makeRipper({});
    ripper.Lookup().GetSites();
    // In the first case the cddbp line is dropped and two.example keeps its port in the row,
    // although 80 is the default for http.
    EXPECT_EQ(servers(), c.rows);
    EXPECT_EQ(field<QComboBox>("ServerComboBox")->currentIndex(), 0);
    EXPECT_TRUE(log().trimmed().endsWith(QStringLiteral("Ripper->GetSites: Done")));
    EXPECT_TRUE(log().contains(QStringLiteral("Ripper->GetSites: Reply <")));
  }
  EXPECT_TRUE(log().contains(QStringLiteral("Ripper->GetSites: Done")));
}

TEST_F(FreedbSitesTest, AnUnreachableServerIsLoggedAndTheRowsStay) {
  ScopedEnvironmentValue server("QORVANE_FREEDB_SERVER");
  const QString closed = QUrl(TinyHttpServer::closedPortUrl()).authority();
  // Set before makeRipper, which picks up its first server here; the closed address is then the
  // row that has to survive.
  server.Set(closed.toUtf8().constData());
  TRipperForm& ripper = makeRipper({});
  ripper.Lookup().GetSites();
  EXPECT_EQ(servers(), QStringList{closed});
  EXPECT_TRUE(log().contains(QStringLiteral("Ripper->GetSites: Error <")));
  EXPECT_TRUE(log().trimmed().endsWith(QStringLiteral("Ripper->GetSites: Done")));
}

TEST_F(FreedbSitesTest, ShowingTheWindowAsksForSitesThenReadsTheDisc) {
  // The one mirror offered is this very server. Its row replaces the list before the disc is read,
  // so a different host here would draw the query and the read away from the test.
  serve(QStringLiteral("sites"), "210 OK\r\n" + QUrl(http.url("/")).host().toUtf8() + " http " +
                                     QByteArray::number(QUrl(http.url("/")).port()) +
                                     " /~cddb/cddb.cgi x y z\r\n.\r\n");
  serve(QStringLiteral("cddb+query+501a202+2+150+15760+420"), "200 rock 0501a202 Artist / Album\r\n");
  serve(QStringLiteral("cddb+read+rock+0501a202"),
        "210 rock 0501a202\r\n# xmcd\r\nDTITLE=Artist / Album\r\nTTITLE0=One\r\nTTITLE1=Two\r\n.\r\n");
  TRipperForm& ripper = makeRipper({cueimage::writeTwoTrackDisc(data.path())});
  ripper.show();
  EXPECT_EQ(requests(), (QList<QByteArray>{target("sites"), target("cddb+query+501a202+2+150+15760+420"),
                                           target("cddb+read+rock+0501a202")}));
  EXPECT_EQ(rows(), (QStringList{"One", "Two"}));
  EXPECT_EQ(text("Album"), QStringLiteral("Album"));
}

TEST_F(FreedbSitesTest, ASilentOrDrippingServerHoldsTheWindowNoLongerThanTheDeadlineOrTheClose) {
  const QString own = QUrl(http.url("/")).authority();
  const struct {
    const char* name;
    bool neverAnswer;
    bool closing;  // the player is asked to close while the request waits
    // The drip case gets five seconds beyond the client's own deadline. The closing cases get 3000
    // ms, of which 300 pass before the flag is raised.
    int mostMs;
    QString error;
  } cases[] = {
      {"drips", false, false, FreedbClient::kTimeoutMs + 5000,
       QStringLiteral("No answer within %1 ms").arg(FreedbClient::kTimeoutMs)},
      {"never answers, then the player closes", true, true, 3000, QStringLiteral("The player is closing")},
      {"drips, then the player closes", false, true, 3000, QStringLiteral("The player is closing")},
  };
  // The flag is global to the process, and the last case leaves it raised; later tests would meet
  // a player that is closing.
  ScopedRestore reopen([] { ApplicationClosing = false; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    ApplicationClosing = false;
    // A byte every 50 ms: the wait never goes quiet, and the whole would take minutes.
    TinyHttpServer::Resource sites = TinyHttpServer::page("210 OK\r\n" + QByteArray(10000, 'x'));
    // At 20 bytes a second the 10000 filler bytes need 500 s, so a limit on silence alone would
    // not end the wait; it takes a deadline for the whole request.
    sites.bytesPerSecond = 20;
    sites.neverAnswer = c.neverAnswer;
    serve(QStringLiteral("sites"), sites);
    TRipperForm& ripper = makeRipper({});
    // A timer fires only while events are processed, so the closing cases also rely on GetSites
    // running events as it waits. If it blocked them, the flag would not rise in time.
    QTimer close;
    close.setSingleShot(true);
    QObject::connect(&close, &QTimer::timeout, [] { ApplicationClosing = true; });
    if (c.closing) close.start(300);
    QElapsedTimer clock;
    clock.start();
    ripper.Lookup().GetSites();
    const qint64 waited = clock.elapsed();
    EXPECT_LT(waited, c.mostMs);
    // The lower bound proves that the deadline ended the wait, not a reply that was complete or
    // broken off early.
    if (!c.closing)
      EXPECT_GE(waited, FreedbClient::kTimeoutMs - 1000) << "the drip ended before the deadline";
    // The part that did arrive begins with a valid 210 line, yet it must not empty or replace the
    // rows.
    EXPECT_EQ(servers(), QStringList{own});
    EXPECT_TRUE(log().contains(QStringLiteral("Ripper->GetSites: Error <%1>").arg(c.error)))
        << qPrintable(log());
    EXPECT_TRUE(log().trimmed().endsWith(QStringLiteral("Ripper->GetSites: Done")));
  }
}
