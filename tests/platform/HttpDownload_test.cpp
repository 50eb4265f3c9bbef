// The bounded HTTP GET against a local server: answers that come whole are
// taken; servers that send without end, drip, never end their headers or go
// quiet are given up within the deadline or at the cap, holding no more than the
// cap; a download dropped or destroyed mid-way ends at once.

#include "platform/network/HttpDownload.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <limits>
#include <memory>

#include "platform/network/HttpAnswer.h"
#include "tests/support/HostilePeers.h"
#include "tests/support/TinyHttpServer.h"

namespace {

using hostile::endless;
using hostile::endlessHeaders;
using hostile::silentAfterHeaders;
using hostile::statusBytes;

// AddressSanitizer keeps freed blocks in quarantine, so its resident size is no measure of what
// the code holds; the bytes sent still are.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 kMostMemoryGrowth = std::numeric_limits<qint64>::max();
#else
// Set far above the 64 KiB cap, since the process's resident size also moves with socket buffers
// and the allocator.
constexpr qint64 kMostMemoryGrowth = 16 * 1024 * 1024;
#endif

// The expected error texts spell this out as 65536 bytes, and the timeout below as 1500 ms, so the
// texts have to change with the constants.
constexpr qint64 kMaxBytes = 64 * 1024;
constexpr int kTimeoutMs = 1500;

// The bytes follow from the index alone, so runs repeat: index 1 gives 7919, whose low byte is
// 0xef, and index 3 gives 23757 + 1, low byte 0xce. The product is an int, so a size past about
// 271000 would overflow it; the 65536 used here stays well below.
QByteArray noise(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919 + i / 3) & 0xff);
  return bytes;
}

struct HostileSite {
  const char* name;
  TinyHttpServer::Resource resource;
  const char* error;  // how ErrorText() starts
  // Zero where the cap ends the download; 1400 where the deadline does, so that a failure for some
  // earlier reason does not pass for a timeout.
  qint64 minWallMs;
  qint64 maxWallMs;
};

// The rows that drip a byte a second check that arriving data does not put the deadline off: a
// 1500 ms timer started afresh at each byte would never run out with a byte every 1000 ms. The
// rows that send without end at full speed must hit a size cap instead, well before 1500 ms.
const HostileSite kHostileSites[] = {
    {"zeros without end", endless(QByteArray(64 * 1024, '\0')), "The answer is larger than 65536 bytes", 0,
     1000},
    {"noise without end", endless(noise(64 * 1024)), "The answer is larger than 65536 bytes", 0, 1000},
    {"nothing after the headers", silentAfterHeaders(), "No answer within 1500 ms", 1400, 2500},
    {"header lines without end", endlessHeaders(0), "The answer's headers are larger than 65536 bytes", 0,
     1000},
    {"header lines a byte a second", endlessHeaders(1), "No answer within 1500 ms", 1400, 2500},
    {"body a byte a second", endless("<", 1), "No answer within 1500 ms", 1400, 2500},
};

}  // namespace

TEST(HttpDownload, HostileSitesAreGivenUpAtTheCapOrTheDeadline) {
  for (const HostileSite& site : kHostileSites) {
    SCOPED_TRACE(site.name);
    TinyHttpServer server;
    server.add("/page", site.resource);
    HttpDownload download;
    QSignalSpy finished(&download, &HttpDownload::finished);
    const qint64 memoryBefore = statusBytes("VmRSS");
    QElapsedTimer wall;
    wall.start();
    download.Start(QUrl(server.url("/page")), kMaxBytes, kTimeoutMs);
    // wait() counts just the signals that come after it is called, so Start() must return before
    // finished() is emitted. The 10 seconds are a stop for a download that hangs; the elapsed-time
    // checks below set the real bound.
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_GE(wall.elapsed(), site.minWallMs);
    EXPECT_LE(wall.elapsed(), site.maxWallMs);
    EXPECT_FALSE(download.Succeeded());
    EXPECT_TRUE(download.ErrorText().startsWith(QLatin1String(site.error)))
        << qPrintable(download.ErrorText());
    // What arrived before the download was given up is not offered as a partial body.
    EXPECT_TRUE(download.Body().isEmpty());
    EXPECT_FALSE(download.IsRunning());
    // What the sockets hold besides the cap.
    EXPECT_LE(server.bytesSent("/page"), kMaxBytes + 8 * 1024 * 1024);
    EXPECT_LE(statusBytes("VmRSS") - memoryBefore, kMostMemoryGrowth);
    EXPECT_EQ(finished.count(), 1);
  }
}

TEST(HttpDownload, TakesAWholeAnswerAndRefusesOtherStatusesAndNoHttp) {
  TinyHttpServer server;
  server.add("/page", TinyHttpServer::page("the page", "text/plain; charset=iso-8859-1"));
  server.add("/missing", TinyHttpServer::page("", "text/html", "404 Not Found"));
  TinyHttpServer::Resource garbage;
  // Kept far below the 65536-byte cap, so the refusal comes from the form of the bytes and not
  // from their number.
  garbage.garbageBytes = 3000;
  server.add("/garbage", garbage);
  const struct {
    const char* path;
    bool succeeded;
    QByteArray body;
    // Compared as a prefix, because Qt's transfer message goes on with the address; unused where
    // the download succeeds.
    const char* error;
  } cases[] = {
      {"/page", true, "the page", ""},
      {"/missing", false, "", "Error transferring "},
      {"/garbage", false, "", "The server's answer is not HTTP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    HttpDownload download;
    QSignalSpy finished(&download, &HttpDownload::finished);
    download.Start(QUrl(server.url(c.path)), kMaxBytes, kTimeoutMs);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(download.Succeeded(), c.succeeded) << qPrintable(download.ErrorText());
    EXPECT_EQ(download.Body(), c.body);
    if (c.succeeded) {
      EXPECT_EQ(download.ContentType(), QStringLiteral("text/plain; charset=iso-8859-1"));
    } else {
      EXPECT_TRUE(download.ErrorText().startsWith(QLatin1String(c.error)))
          << qPrintable(download.ErrorText());
    }
  }
}

// Redirects are followed to the page, within their number and the one deadline.
TEST(HttpDownload, FollowsRedirectsWithinTheirNumber) {
  TinyHttpServer server;
  server.add("/page", TinyHttpServer::page("the page"));
  const auto redirect = [](const QByteArray& to) {
    TinyHttpServer::Resource resource = TinyHttpServer::page("", "text/html", "302 Found");
    resource.headers = "Location: " + to + "\r\n";
    return resource;
  };
  // The chain /moved, /again, /page takes a path-only Location first and a full address second, so
  // both forms must be resolved.
  server.add("/moved", redirect("/again"));
  server.add("/again", redirect(server.url("/page").toUtf8()));
  // This path leads back to itself, so it is asked for once at the start and once more per
  // redirect followed, which makes kMaxRedirects + 1 requests before the download gives up.
  server.add("/loop", redirect("/loop"));
  const struct {
    const char* path;
    bool succeeded;
    int requests;  // of the page, or of the looping path
  } cases[] = {{"/moved", true, 1}, {"/loop", false, HttpDownload::kMaxRedirects + 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    HttpDownload download;
    QSignalSpy finished(&download, &HttpDownload::finished);
    download.Start(QUrl(server.url(c.path)), kMaxBytes, kTimeoutMs);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(download.Succeeded(), c.succeeded) << qPrintable(download.ErrorText());
    EXPECT_EQ(download.Body(), c.succeeded ? QByteArray("the page") : QByteArray());
    EXPECT_EQ(server.requests(c.succeeded ? "/page" : c.path), c.requests);
  }
}

// Dropped or destroyed while a server drips or holds the connection: the call returns at once
// and no finished() comes.
TEST(HttpDownload, ADownloadDroppedMidWayEndsAtOnce) {
  TinyHttpServer server;
  server.add("/drip", endless("<", 1));
  server.add("/headers", endlessHeaders(1));
  server.add("/silent", silentAfterHeaders());
  for (const char* path : {"/drip", "/headers", "/silent"}) {
    for (const bool destroy : {false, true}) {
      SCOPED_TRACE(std::string(path) + (destroy ? " destroyed" : " cancelled"));
      auto download = std::make_unique<HttpDownload>();
      QSignalSpy finished(download.get(), &HttpDownload::finished);
      // With a deadline of 60 seconds, a timeout cannot be what ends the download within the short
      // waits below.
      download->Start(QUrl(server.url(path)), kMaxBytes, 60000);
      QTest::qWait(300);
      QElapsedTimer wall;
      wall.start();
      if (destroy) {
        download.reset();
      } else {
        download->Cancel();
        EXPECT_FALSE(download->IsRunning());
      }
      // The dripping paths send a byte a second, so a drop that waited for the next byte would
      // usually overrun this.
      EXPECT_LT(wall.elapsed(), 100);
      // Runs the event loop once more, so that a finished() still on its way has time to arrive
      // before the count is read.
      QTest::qWait(100);
      EXPECT_EQ(finished.count(), 0);
    }
  }
}

// The answer's framing, fed in pieces of every size: a length, chunks, or the end of the
// connection; the caps on the head and the body hold whatever the framing says.
TEST(HttpAnswer, ReadsEachFramingWithinItsCaps) {
  const QByteArray bigHead = "HTTP/1.1 200 OK\r\n" + QByteArray(70000, 'x') + "\r\n\r\n";
  // The body cap is 100, so the sizes to refuse are one above it: a length of 101, 101 bytes of
  // body, and a chunk size of 65, which is hexadecimal for 101. The two announced sizes must fail
  // before a body byte has come. Bytes past the announced length, the EXTRA after hello, are left
  // out of the body.
  const struct {
    const char* name;
    QByteArray bytes;
    // The peer's close completes an answer that gives neither a length nor chunks, but fails one
    // that promised 50 bytes and brought 5.
    bool closeAtEnd;
    HttpAnswer::State state;
    QByteArray body;
  } cases[] = {
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhelloEXTRA", false, HttpAnswer::State::Complete,
       "hello"},
      {"chunked",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
       false, HttpAnswer::State::Complete, "hello world"},
      {"until the close", "HTTP/1.0 200 OK\nContent-Type: text/plain\n\nbye", true,
       HttpAnswer::State::Complete, "bye"},
      {"closed before the length", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nhello", true,
       HttpAnswer::State::Failed, ""},
      {"announced length over the cap", "HTTP/1.1 200 OK\r\nContent-Length: 101\r\n\r\n", false,
       HttpAnswer::State::Failed, ""},
      {"body over the cap", "HTTP/1.0 200 OK\r\n\r\n" + QByteArray(101, 'b'), false,
       HttpAnswer::State::Failed, ""},
      {"chunk over the cap", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n65\r\n", false,
       HttpAnswer::State::Failed, ""},
      {"head over the cap", bigHead, false, HttpAnswer::State::Failed, ""},
      {"one header line over the cap", "HTTP/1.1 200 OK\r\nX: " + QByteArray(70000, 'x'), false,
       HttpAnswer::State::Failed, ""},
      {"not HTTP", "ICY 200 OK\r\n\r\n", false, HttpAnswer::State::Failed, ""},
  };
  for (const auto& c : cases) {
    // One byte at a time splits line ends and chunk sizes across calls, 7 cuts at uneven places,
    // and the whole size hands everything over in one call; the outcome must be the same.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(4096), c.bytes.size()}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      HttpAnswer answer(100);
      for (qsizetype at = 0; at < c.bytes.size() && answer.state() == HttpAnswer::State::Reading; at += piece)
        answer.Feed(c.bytes.mid(at, piece));
      if (c.closeAtEnd) answer.Closed();
      EXPECT_EQ(answer.state(), c.state) << qPrintable(answer.ErrorText());
      EXPECT_EQ(answer.Body(), c.body);
      if (c.state == HttpAnswer::State::Complete) {
        EXPECT_EQ(answer.Status(), 200);
        EXPECT_EQ(answer.Reason(), QStringLiteral("OK"));
      }
    }
  }
}
