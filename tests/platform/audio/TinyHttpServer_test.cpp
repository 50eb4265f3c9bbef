// The test HTTP server itself, read with a raw socket: what each misbehaviour puts on the wire,
// where titles go when the body is cut, the pace of a paced body, and that the server goes away
// at once whatever its connections are doing.

#include "tests/support/TinyHttpServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A connected socket that has sent a GET for the URL's path (asking for titles when `icy`), or
// -1 when the connection is refused.
int get(const QString& url, bool icy = false) {
  const QUrl parsed(url);
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(parsed.port()));
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  const QByteArray target = parsed.path().toUtf8() + (parsed.hasQuery() ? "?" + parsed.query().toUtf8() : "");
  const QByteArray request =
      "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + (icy ? "Icy-MetaData: 1\r\n" : "") + "\r\n";
  send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
  return fd;
}

struct Received {
  QByteArray bytes;
  bool closed = false;  // the server closed the connection; otherwise it went quiet
};

// Everything the server sends until it closes the connection, sends nothing for `quietMs` or
// `forMs` have passed.
Received receive(int fd, int quietMs, int forMs = 60000) {
  Received received;
  QElapsedTimer wall;
  wall.start();
  while (wall.elapsed() < forMs) {
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, std::min<int>(quietMs, forMs - static_cast<int>(wall.elapsed()))) <= 0)
      return received;
    char buffer[65536];
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) {
      received.closed = true;
      return received;
    }
    received.bytes.append(buffer, got);
  }
  return received;
}

// Splits a body with titles woven in every `interval` bytes into the body and the titles.
QByteArray withoutTitles(const QByteArray& stream, int interval, QList<QByteArray>* titles) {
  QByteArray body;
  for (qsizetype at = 0; at < stream.size();) {
    const QByteArray block = stream.mid(at, interval);
    body += block;
    at += block.size();
    if (block.size() < interval || at >= stream.size()) break;
    const int length = static_cast<unsigned char>(stream[at]) * 16;
    if (length > 0) titles->append(stream.mid(at + 1, length).replace('\0', ""));
    at += 1 + length;
  }
  return body;
}

QByteArray counting(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

}  // namespace

// A cut or a stall counts bytes of body, not of titles; a stall keeps the connection open until
// the server goes, which closes it at once.
TEST(TinyHttpServer, CutsAndStallsCountBodyBytesNotTitles) {
  const struct {
    const char* name;
    qsizetype closeAfter;
    qsizetype stallAfter;
    bool icy;
    qsizetype bodyBytes;
  } cases[] = {
      {"close, titles", 250, -1, true, 250},
      {"close where a title would follow", 300, -1, true, 300},
      {"stall, titles", -1, 250, true, 250},
      {"stall before close", 400, 250, true, 250},
      {"close before stall", 250, 400, true, 250},
      {"close, no titles asked for", 250, -1, false, 250},
      {"stall, no titles asked for", -1, 250, false, 250},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto server = std::make_unique<TinyHttpServer>();
    TinyHttpServer::Resource resource;
    resource.body = counting(1000);
    resource.metaInterval = 100;
    resource.titles = {"One", "Two", "Three"};
    resource.closeAfterBytes = c.closeAfter;
    resource.stallAfterBytes = c.stallAfter;
    server->add("/cut", resource);
    const int fd = get(server->url("/cut"), c.icy);
    ASSERT_GE(fd, 0);
    const Received received = receive(fd, 100);
    const bool stalls = c.stallAfter >= 0 && (c.closeAfter < 0 || c.stallAfter < c.closeAfter);
    EXPECT_EQ(received.closed, !stalls);
    const qsizetype headEnd = received.bytes.indexOf("\r\n\r\n") + 4;
    ASSERT_GE(headEnd, 4);
    EXPECT_TRUE(received.bytes.startsWith("HTTP/1.0 200 OK\r\n"));
    QList<QByteArray> titles;
    const QByteArray stream = received.bytes.mid(headEnd);
    EXPECT_EQ(c.icy ? withoutTitles(stream, 100, &titles) : stream, resource.body.left(c.bodyBytes));
    const QList<QByteArray> expectedTitles = {"StreamTitle='One';", "StreamTitle='Two';"};
    EXPECT_EQ(titles, c.icy ? expectedTitles : QList<QByteArray>{});
    QElapsedTimer wall;
    wall.start();
    server.reset();
    EXPECT_LT(wall.elapsed(), 100);
    EXPECT_TRUE(receive(fd, 1000).closed);
    close(fd);
  }
}

// Unknown paths, bytes that are not HTTP and a closed port; every request is counted by path.
TEST(TinyHttpServer, AnswersByPathAndCountsTheRequests) {
  TinyHttpServer server;
  TinyHttpServer::Resource garbage;
  garbage.garbageBytes = 300;
  server.add("/garbage", garbage);
  TinyHttpServer::Resource plain;
  plain.body = counting(70000);
  server.add("/plain", plain);

  const Received gone = receive(get(server.url("/gone")), 1000);
  EXPECT_TRUE(gone.closed);
  EXPECT_TRUE(gone.bytes.startsWith("HTTP/1.0 404 Not Found\r\n"));
  for (int i = 0; i < 2; ++i) {
    const Received noise = receive(get(server.url("/garbage")), 1000);
    EXPECT_TRUE(noise.closed);
    ASSERT_EQ(noise.bytes.size(), 300);
    EXPECT_TRUE(std::all_of(noise.bytes.begin(), noise.bytes.end(),
                            [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }));
  }
  const Received whole = receive(get(server.url("/plain")), 1000);
  EXPECT_TRUE(whole.closed);
  EXPECT_TRUE(whole.bytes.endsWith("\r\n\r\n" + plain.body));
  EXPECT_EQ(server.requests("/gone"), 1);
  EXPECT_EQ(server.requests("/garbage"), 2);
  EXPECT_EQ(server.requests("/plain"), 1);
  EXPECT_EQ(server.requests("/never"), 0);
  EXPECT_EQ(get(TinyHttpServer::closedPortUrl("/plain")), -1);
}

// A page with its own query wins over the path alone; the status line is the page's own; every
// request line is kept in order, served or not.
TEST(TinyHttpServer, AnswersCannedPagesByPathAndQueryAndKeepsTheRequestLines) {
  TinyHttpServer server;
  server.add("/cgi", TinyHttpServer::page("any query"));
  server.add("/cgi?cmd=sites", TinyHttpServer::page("the sites"));
  server.add("/missing", TinyHttpServer::page("nothing here", "text/html", "404 Not Found"));

  const struct {
    const char* target;
    QByteArray head;
    QByteArray body;
  } cases[] = {
      {"/cgi?cmd=sites", "HTTP/1.0 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\n", "the sites"},
      {"/cgi?cmd=read", "HTTP/1.0 200 OK\r\n", "any query"},
      {"/cgi", "HTTP/1.0 200 OK\r\n", "any query"},
      {"/missing", "HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n", "nothing here"},
      {"/other?cgi", "HTTP/1.0 404 Not Found\r\n", ""},
  };
  for (const auto& row : cases) {
    const Received got = receive(get(server.url(row.target)), 1000);
    EXPECT_TRUE(got.bytes.startsWith(row.head)) << row.target << ": " << got.bytes.toStdString();
    EXPECT_TRUE(got.bytes.endsWith("\r\n\r\n" + row.body)) << row.target;
  }
  EXPECT_EQ(server.requestTargets(),
            (QList<QByteArray>{"/cgi?cmd=sites", "/cgi?cmd=read", "/cgi", "/missing", "/other?cgi"}));
  EXPECT_EQ(server.requestLines().value(1), "GET /cgi?cmd=read HTTP/1.1");
  EXPECT_EQ(server.requests("/cgi?cmd=read"), 1);
}

// The burst comes at once, the rest at the byte rate (titles do not count towards it).
TEST(TinyHttpServer, PacesTheBodyAfterItsBurst) {
  TinyHttpServer server;
  TinyHttpServer::Resource paced;
  paced.body = counting(3000);
  paced.bytesPerSecond = 10000;
  paced.burstBytes = 1000;
  paced.metaInterval = 100;
  paced.titles = {"A rather long title that takes up more room than the body between titles"};
  server.add("/paced", paced);
  QElapsedTimer wall;
  wall.start();
  const int fd = get(server.url("/paced"), true);
  const Received burst = receive(fd, 1000, 60);
  const Received rest = receive(fd, 1000);
  const qint64 totalMs = wall.elapsed();
  close(fd);
  QList<QByteArray> titles;
  const QByteArray body =
      withoutTitles(burst.bytes.mid(burst.bytes.indexOf("\r\n\r\n") + 4) + rest.bytes, 100, &titles);
  EXPECT_EQ(body, paced.body);
  EXPECT_EQ(titles.size(), 1);
  // In the first 60 ms: the head, the burst, at most 600 paced bytes and the titles' bytes.
  EXPECT_GE(burst.bytes.size(), 1000);
  EXPECT_LT(burst.bytes.size(), 1900);
  EXPECT_TRUE(rest.closed);
  EXPECT_GE(totalMs, 190);
  EXPECT_LT(totalMs, 600);
}

// A body sent over and over, and header lines without end (at full speed or paced): the server
// goes on for as long as the client reads, and never ends the head of the endless headers.
TEST(TinyHttpServer, SendsItsBodyOrItsHeaderLinesWithoutEnd) {
  TinyHttpServer server;
  TinyHttpServer::Resource endless;
  endless.body = counting(1000);
  endless.repeatBody = true;
  server.add("/endless", endless);
  TinyHttpServer::Resource headers;
  headers.endlessHeaders = true;
  server.add("/headers", headers);
  TinyHttpServer::Resource drip = headers;
  drip.bytesPerSecond = 100;
  server.add("/drip", drip);
  const struct {
    const char* path;
    int forMs;
    qsizetype minBytes;
    qsizetype maxBytes;
  } cases[] = {
      {"/endless", 300, 1024 * 1024, -1},
      {"/headers", 300, 1024 * 1024, -1},
      // The status line and the first headers at once, then about 30 bytes in 300 ms.
      {"/drip", 300, 60, 150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const int fd = get(server.url(c.path));
    ASSERT_GE(fd, 0);
    const Received received = receive(fd, 1000, c.forMs);
    close(fd);
    EXPECT_FALSE(received.closed);
    EXPECT_GE(received.bytes.size(), c.minBytes);
    if (c.maxBytes >= 0) {
      EXPECT_LE(received.bytes.size(), c.maxBytes);
    }
    EXPECT_TRUE(received.bytes.startsWith("HTTP/1.0 200 OK\r\n"));
    const qsizetype headEnd = received.bytes.indexOf("\r\n\r\n");
    if (QByteArray(c.path) == "/endless") {
      ASSERT_GE(headEnd, 0);
      const QByteArray body = received.bytes.mid(headEnd + 4);
      EXPECT_EQ(body.left(3000), endless.body + endless.body + endless.body);
      EXPECT_EQ(body.mid(900000, 100), endless.body.mid(0, 100));
    } else {
      EXPECT_EQ(headEnd, -1);
      EXPECT_TRUE(received.bytes.contains("\r\nX-Filler: "));
    }
  }
}

// Destroying the server ends every connection at once, whatever it is doing, and closes them.
TEST(TinyHttpServer, GoesAwayAtOnceWhateverItsConnectionsDo) {
  auto server = std::make_unique<TinyHttpServer>();
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  server->add("/silent", silent);
  TinyHttpServer::Resource stalled;
  stalled.body = counting(1000);
  stalled.stallAfterBytes = 10;
  server->add("/stalled", stalled);
  TinyHttpServer::Resource trickle;
  trickle.body = counting(1000);
  trickle.bytesPerSecond = 1;
  server->add("/trickle", trickle);
  TinyHttpServer::Resource huge;
  huge.body = QByteArray(32 * 1024 * 1024, 'x');  // more than the sockets buffer: the send blocks
  server->add("/huge", huge);
  TinyHttpServer::Resource endless;
  endless.body = counting(1000);
  endless.repeatBody = true;
  server->add("/endless", endless);
  std::vector<int> clients;
  for (const char* path : {"/silent", "/stalled", "/trickle", "/huge", "/endless"})
    clients.push_back(get(server->url(path)));
  // One that never finishes its request.
  const int idle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const QUrl url(server->url("/"));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(url.port()));
  ASSERT_EQ(connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  send(idle, "GET /silent HT", 14, MSG_NOSIGNAL);
  clients.push_back(idle);
  QElapsedTimer wall;
  wall.start();
  while (wall.elapsed() < 2000 &&
         (server->requests("/silent") + server->requests("/stalled") + server->requests("/trickle") +
          server->requests("/huge") + server->requests("/endless")) < 5)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  wall.restart();
  server.reset();
  EXPECT_LT(wall.elapsed(), 100);
  for (const int fd : clients) {
    // Whatever was sent before, then the end.
    EXPECT_TRUE(receive(fd, 1000).closed);
    close(fd);
  }
}
