// The cover finder against a local cover site: the search address, the scrape
// of the result page, the picture chain (one transfer at a time, every failure
// logged and passed over), the tiles and the picked cover.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include "core/ProcessValues.h"
#include "network/coverfinder/CoverPageScrape.h"
#include "network/coverfinder/TCoverFinderForm.h"
#include "network/coverfinder/WebCoverSearch.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TinyHttpServer.h"

namespace {

// Encodes a one-coloured picture in memory. The buffer writes straight into the returned bytes,
// and the dimensions are what the tests later read back from a tile's text.
QByteArray jpeg(int width, int height, QColor colour = Qt::darkCyan) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "JPG");
  return bytes;
}

QByteArray png(int side) {
  QImage picture(side, side, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

// A JPEG header that declares width x height and holds no picture data.
QByteArray jpegDeclaring(int width, int height) {
  QByteArray bytes = jpeg(16, 16);
  // FF C0 starts the baseline frame header. After the marker come two length bytes and one for the
  // precision, so the height is at offsets 5 and 6 and the width at 7 and 8, high byte first:
  // 60000 is written as EA 60. Everything else stays as it was encoded for 16x16.
  const qsizetype frame = bytes.indexOf("\xFF\xC0");
  bytes[frame + 5] = static_cast<char>(height >> 8);
  bytes[frame + 6] = static_cast<char>(height & 0xff);
  bytes[frame + 7] = static_cast<char>(width >> 8);
  bytes[frame + 8] = static_cast<char>(width & 0xff);
  return bytes;
}

// A result page with a link for each id: "-Front" ones unless listed as backs.
QByteArray resultPage(const QString& site, const QStringList& links) {
  QByteArray page = "<html><body>\n";
  // The link "100/Album-100-Front" becomes an unquoted href ending in
  // "/view/0/100/Album-100-Front.html". The links keep the order of the list, which is the order
  // the pictures are expected to be fetched in.
  for (const QString& link : links)
    page += "<a href=" + (site + "/view/0/" + link).toUtf8() + ".html>" + link.toUtf8() + "</a>\n";
  return page + "</body></html>\n";
}

QString siteOf(const TinyHttpServer& server) { return server.url(""); }

bool coverLogged(const QString& text) { return Log::memory().toText().contains(text); }

// Each test gets its own server, data folder and window. A test first adds the server's answers,
// then calls find(), then looks at the tiles, the requests that arrived and the log. The form is
// declared last, so it would go before the server it talks to even without TearDown.
class CoverFinder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The site's address has to be set before the form is built. The log is emptied last, so that
    // the tests' counts of messages start from zero.
    environment.Set(siteOf(server).toUtf8().constData());
    form = std::make_unique<TCoverFinderForm>();
    Log::memory().clear();
  }
  void TearDown() override {
    // The override cursor belongs to the application, not to the form. Whatever a failed test left
    // on the stack is taken off here, or the next test would start with it.
    form.reset();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }

  // Looked up on each call, not kept, because a test may put a new form in place of the first.
  QListWidget& tiles() { return *form->findChild<QListWidget*>(QStringLiteral("AdvSmoothImageListBox1")); }

  // Presses "Find covers" for the texts and runs the window until the chain has ended.
  void find(const QString& artist, const QString& keywords, int row = 0) {
    form->findChild<QLineEdit*>(QStringLiteral("artistEdit"))->setText(artist);
    form->findChild<QLineEdit*>(QStringLiteral("keywordEdit"))->setText(keywords);
    // Row 0 lets six covers through and row 1 at least ten, as the page order test shows.
    form->findChild<QComboBox*>(QStringLiteral("coversComboBox"))->setCurrentIndex(row);
    form->findButtonClick();
    QElapsedTimer wall;
    // The wait has to run the event loop, since the transfers make progress only there. After 20
    // seconds it gives up, and the assertion below reports a chain that never ended.
    wall.start();
    while (form->Search().IsRunning() && wall.elapsed() < 20000) QTest::qWait(5);
    ASSERT_FALSE(form->Search().IsRunning());
  }

  // n pictures of the site, served as /preview/0/<id>/big.jpg; returns their links.
  QStringList servePictures(int n) {
    QStringList links;
    for (int i = 0; i < n; ++i) {
      // Ids count from 100 and each picture has a size of its own, 300x200, 301x201 and so on, so
      // a tile's text tells which picture it holds.
      const QString id = QString::number(100 + i);
      server.add(("/preview/0/" + id + "/big.jpg").toStdString(),
                 TinyHttpServer::page(jpeg(300 + i, 200 + i), "image/jpeg"));
      links << id + "/Album-" + id + "-Front";
    }
    return links;
  }

  // The pictures asked for, in order. Qt's network layer sends a request again on its own when a
  // connection closes under it; such a repeat is one fetch.
  QStringList pictureRequests() const {
    QStringList requests;
    // Only a repeat directly after the same picture is dropped, and search requests in between do
    // not count. A second search that starts again at picture 100 after 105 is therefore still
    // recorded.
    for (const QByteArray& target : server.requestTargets())
      if (target.startsWith("/preview/") && (requests.isEmpty() || requests.last() != target))
        requests << QString::fromLatin1(target);
    return requests;
  }

  ScopedDataDir data;
  TinyHttpServer server;
  ScopedEnvironmentValue environment{"QORVANE_COVER_SITE"};
  std::unique_ptr<TCoverFinderForm> form;
};

}  // namespace

// Artist and keywords are joined by a space, sent as '+', even when the keywords are empty: hence
// the '+' at the end of the fourth row. Other characters are escaped byte by byte in UTF-8, so '€'
// gives three escapes, while * @ . _ - stay as they are.
TEST(CoverPageScrape, EncodesTheSearchTextAsTheSiteReadsIt) {
  const struct {
    const char* artist;
    const char* keywords;
    const char* value;
  } cases[] = {
      {"Zefra/Noon", "Night in Gold", "Zefra%2FNoon+Night+in+Gold"},
      {"AC/DC", "Back in Black", "AC%2FDC+Back+in+Black"},
      {"Café", "Nuit €", "Caf%C3%A9+Nuit+%E2%82%AC"},
      {"a*b@c.d_e-f", "", "a*b@c.d_e-f+"},
      {"50% & \"more\"", "🎵", "50%25+%26+%22more%22+%F0%9F%8E%B5"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(CoverSearchAddress(QStringLiteral("http://s"), QString::fromUtf8(row.artist),
                                 QString::fromUtf8(row.keywords)),
              QStringLiteral("http://s/search.php?search=") + QString::fromUtf8(row.value) +
                  QStringLiteral("&cat=4&x=0&y=0"))
        << row.artist;
  }
}

TEST(CoverPageScrape, KeepsFrontCoverLinksWithinTheirWindowUpToTheLimit) {
  const QString site = QStringLiteral("http://s");
  const QString far = QString(196, QLatin1Char('x'));
  // The 196 filler characters put the "-Front" of 12 too far away, so that link is dropped. The
  // two 4711 links give one address, and 13, which has no slash after its number, keeps "13-Front"
  // whole as its id.
  const QString page = QString::fromLatin1(resultPage(site, {"4711/Some-Album-Back", "4711/Some-Album-Front",
                                                             "12/" + far + "-Front", "13-Front", "14/A-Front"}));
  EXPECT_EQ(ScrapeFrontCoverAddresses(page, site, 30),
            (QStringList{"http://s/preview/0/4711/big.jpg", "http://s/preview/0/13-Front/big.jpg",
                         "http://s/preview/0/14/big.jpg"}));
  EXPECT_EQ(ScrapeFrontCoverAddresses(page, site, 1), QStringList{"http://s/preview/0/4711/big.jpg"});
  EXPECT_TRUE(ScrapeFrontCoverAddresses(QStringLiteral("no links"), site, 6).isEmpty());
}

TEST_F(CoverFinder, AsksTheSiteAndFetchesPicturesInPageOrderOneAtATime) {
  const QStringList links = servePictures(10);
  server.add("/search.php", TinyHttpServer::page(resultPage(siteOf(server), links), "text/html"));

  for (const auto& [row, expected] : {std::pair{0, 6}, std::pair{1, 10}}) {
    // The server's record goes on over both rounds, so the second one must skip the requests of
    // the first. The tiles do not add up: the second round expects 10, not 16.
    const qsizetype before = pictureRequests().size();
    find(QStringLiteral("Zefra/Noon"), QStringLiteral("Night in Gold"), row);
    EXPECT_TRUE(server.requestTargets().contains("/search.php?search=Zefra%2FNoon+Night+in+Gold&cat=4&x=0&y=0"));
    ASSERT_EQ(tiles().count(), expected);
    const QStringList requests = pictureRequests().mid(before);
    ASSERT_EQ(requests.size(), expected);
    for (int i = 0; i < expected; ++i) {
      EXPECT_EQ(requests[i], "/preview/0/" + QString::number(100 + i) + "/big.jpg");
      EXPECT_EQ(tiles().item(i)->text(), QStringLiteral("%1x%2").arg(300 + i).arg(200 + i));
    }
  }
  EXPECT_TRUE(coverLogged(QStringLiteral("Getting url=<") + siteOf(server) + QStringLiteral("/search.php?search=")));
  // The result page is also left in the data folder, byte for byte as the server sent it.
  EXPECT_EQ(readFileBytes(data.file(QStringLiteral("coverSearch.html"))),
            resultPage(siteOf(server), links));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CoverFinder, PassesOverEveryPictureThatFailsAndGoesOn) {
  const QString site = siteOf(server);
  // A sound picture, yet it yields no tile: it arrives without a network error and fails at
  // loading, because it is not a JPEG.
  server.add("/preview/0/1/big.jpg", TinyHttpServer::page(png(40), "image/png"));
  // 2 is not served: a 404.
  TinyHttpServer::Resource cut;
  cut.garbageBytes = 100;  // no HTTP at all, then the connection closes
  server.add("/preview/0/3/big.jpg", cut);
  server.add("/preview/0/4/big.jpg", TinyHttpServer::page(QByteArray(20 * 1024 * 1024, 'x'), "image/jpeg"));
  server.add("/preview/0/5/big.jpg", TinyHttpServer::page(jpegDeclaring(60000, 60000), "image/jpeg"));
  // The one good picture comes last, so its tile appears only if the chain outlives all five
  // failures before it.
  server.add("/preview/0/6/big.jpg", TinyHttpServer::page(jpeg(500, 495), "image/jpeg"));
  server.add("/search.php", TinyHttpServer::page(resultPage(site, {"1/a-Front", "2/b-Front", "3/c-Front",
                                                                   "4/d-Front", "5/e-Front", "6/f-Front"}),
                                                 "text/html"));

  find(QStringLiteral("A"), QStringLiteral("B"));
  ASSERT_EQ(tiles().count(), 1);
  EXPECT_EQ(tiles().item(0)->text(), QStringLiteral("500x495"));
  EXPECT_EQ(pictureRequests(), (QStringList{"/preview/0/1/big.jpg", "/preview/0/2/big.jpg", "/preview/0/3/big.jpg",
                                            "/preview/0/4/big.jpg", "/preview/0/5/big.jpg", "/preview/0/6/big.jpg"}));
  // The 404, the cut connection and the oversized answer; the PNG and the huge declared picture.
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("Error getting cover from internet. Error=<")), 3);
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("Error loading image. Error=")), 2);
  EXPECT_TRUE(coverLogged(QStringLiteral("a picture of 60000x60000 is too large")));

  tiles().setCurrentRow(0);
  // The pick is the picture in its full size, not a reduced one made for the tile.
  EXPECT_EQ(form->GetSelectedCover().size(), QSize(500, 495));
}

TEST_F(CoverFinder, APageWithoutCoversEndsWithNoTilesAndTheNormalCursor) {
  const struct {
    const char* name;
    TinyHttpServer::Resource page;
  } cases[] = {
      {"no covers", TinyHttpServer::page("<html>nothing found</html>", "text/html")},
      {"not HTML", TinyHttpServer::page(png(64), "image/png")},
      {"5 MiB", TinyHttpServer::page(QByteArray(5 * 1024 * 1024, ' '), "text/html")},
      {"404", TinyHttpServer::page("gone", "text/html", "404 Not Found")},
  };
  for (const auto& row : cases) {
    server.add("/search.php", row.page);
    find(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_EQ(tiles().count(), 0) << row.name;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << row.name;
  }
  // The log is not cleared between the rows, so this counts over all four answers; the refused
  // connection below adds the third.
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("ERROR finding cover art: Error=<")), 2);

  // A site that refuses the connection.
  environment.Set(TinyHttpServer::closedPortUrl("").toUtf8().constData());
  // Built anew after the address has changed, for the same reason as in SetUp.
  form = std::make_unique<TCoverFinderForm>();
  find(QStringLiteral("A"), QStringLiteral("B"));
  EXPECT_EQ(tiles().count(), 0);
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("ERROR finding cover art: Error=<")), 3);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CoverFinder, ASecondSearchWhileOneRunsIsIgnored) {
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  server.add("/search.php", silent);
  // Pressed directly, since find() would wait for an end that never comes. The loop below waits
  // until the request has reached the server, so the second press surely meets a running search.
  form->findButtonClick();
  QElapsedTimer wall;
  wall.start();
  while (server.requestTargets().isEmpty() && wall.elapsed() < 5000) QTest::qWait(5);
  form->findButtonClick();
  EXPECT_TRUE(coverLogged(QStringLiteral("Find covers: a search is still running")));
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // Reset gives the cursor back at once, before any events are run.
  form->Search().Reset();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Leaves time for a wrongly sent second request to arrive. The single one expected has
  // "search=+" because both fields are empty and only the joining space remains.
  QTest::qWait(50);
  EXPECT_EQ(server.requestTargets(), QList<QByteArray>{"/search.php?search=+&cat=4&x=0&y=0"});
}

// Shown modally as the callers do: select closes only with a tile picked; the
// close button drops the pick; a new showing starts empty with the new artist.
TEST_F(CoverFinder, SelectAndCloseDecideWhatTheCallerGets) {
  server.add("/search.php", TinyHttpServer::page(resultPage(siteOf(server), servePictures(2)), "text/html"));
  QStringList seen;
  bool selectLeftItOpen = false;
  // FindCover blocks in its own event loop, so the user's part is queued beforehand and runs once
  // that loop does. find() then waits in a further loop inside it.
  QTimer::singleShot(0, form.get(), [&] {
    seen << form->findChild<QLineEdit*>(QStringLiteral("artistEdit"))->text();
    find(form->findChild<QLineEdit*>(QStringLiteral("artistEdit"))->text(), QStringLiteral("Gold"));
    // Both the current row and the selection are cleared, so that nothing counts as picked and the
    // window has to stay open.
    tiles().setCurrentRow(-1);
    tiles().clearSelection();
    form->selectButtonClick();
    selectLeftItOpen = form->isVisible();
    tiles().setCurrentRow(1);
    form->selectButtonClick();
  });
  form->FindCover(QStringLiteral("Zefra"), QStringLiteral("Gold"));
  EXPECT_EQ(seen, QStringList{"Zefra"});
  EXPECT_TRUE(selectLeftItOpen);
  EXPECT_EQ(form->GetSelectedCover().size(), QSize(301, 201));
  // The search had put "Gold" into this field; it is empty again once the window has closed.
  EXPECT_TRUE(form->findChild<QLineEdit*>(QStringLiteral("keywordEdit"))->text().isEmpty());
  EXPECT_TRUE(coverLogged(QStringLiteral("CoverFinderForm: FormCloseQuery")));

  // Starts at -1 so that a callback that never ran is not taken for a window with no tiles.
  int tilesAtShowing = -1;
  QTimer::singleShot(0, form.get(), [&] {
    tilesAtShowing = tiles().count();
    seen << form->findChild<QLineEdit*>(QStringLiteral("artistEdit"))->text();
    form->CloseButtonClick();
  });
  form->FindCover(QStringLiteral("Nova"), QString());
  EXPECT_EQ(tilesAtShowing, 0);
  EXPECT_EQ(seen, (QStringList{"Zefra", "Nova"}));
  // The 301x201 cover picked in the first showing must not come back after a showing that was
  // closed without a pick.
  EXPECT_TRUE(form->GetSelectedCover().isNull());
}
