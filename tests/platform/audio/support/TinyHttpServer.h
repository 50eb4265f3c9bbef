/*
 * Answers HTTP requests from a background thread, so a stream client in the same process has
 * something to connect to. The constructor opens the port and starts the thread, which accepts a
 * client, answers one request and closes the connection. Tests register resources while the thread
 * runs, so the map is shared under a mutex. The destructor raises a flag that the accept loop
 * checks between short waits.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for network stream tests: serves fixed bodies by path, with
// Shoutcast-style titles woven into the body when the client asks for them (Icy-MetaData: 1).
// One connection at a time on a thread of its own.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class TinyHttpServer {
 public:
  struct Resource {
    QByteArray contentType = "audio/mpeg";
    QByteArray body;
    int metaInterval = 0;      // bytes of body between titles; 0 = no titles
    QList<QByteArray> titles;  // title of each interval, the last one repeats
  };

  TinyHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at 0, so the system picks a free one and getsockname reads it back.
    // Parallel test runs therefore do not collide, and url() is valid once the constructor
    // returns.
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    listen(listener_, 8);
    thread_ = std::thread([this] { run(); });
  }

  ~TinyHttpServer() {
    // The loop sees the flag within one 20 ms wait, after finishing a connection in progress. The
    // socket is closed after the join because the thread still polls it until then.
    stopping_ = true;
    thread_.join();
    close(listener_);
  }

  void add(const std::string& path, Resource resource) {
    std::lock_guard<std::mutex> guard(mutex_);
    resources_[path] = std::move(resource);
  }
  QString url(const std::string& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(QString::fromStdString(path));
  }

 private:
  void run() {
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int client = accept(listener_, nullptr, nullptr);
      if (client >= 0) {
        serve(client);
        close(client);
      }
    }
  }

  void serve(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<size_t>(got));
    }
    // For "GET /a HTTP/1.0" the start is 4 and the next space is at 6, which leaves "/a".
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    Resource resource;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      const auto found = resources_.find(path);
      if (found == resources_.end()) {
        sendAll(client, "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        return;
      }
      // Copied so that a long body is sent without the lock and add() need not wait for a slow
      // client.
      resource = found->second;
    }
    const bool titles = resource.metaInterval > 0 && request.find("Icy-MetaData: 1") != std::string::npos;
    QByteArray head =
        "HTTP/1.0 200 OK\r\nContent-Type: " + resource.contentType + "\r\nicy-name: Test Radio\r\n";
    if (titles) head += "icy-metaint: " + QByteArray::number(resource.metaInterval) + "\r\n";
    // No length is announced for the body; its end is the closing of the connection in run().
    sendAll(client, head + "\r\n");
    if (!titles) {
      sendAll(client, resource.body);
      return;
    }
    QByteArray lastTitle;
    for (qsizetype offset = 0, block = 0; offset < resource.body.size();
         offset += resource.metaInterval, ++block) {
      if (!sendAll(client, resource.body.mid(offset, resource.metaInterval))) return;
      // A short last interval gets no title block: with 2500 bytes and an interval of 1000, titles
      // follow bytes 1000 and 2000.
      if (offset + resource.metaInterval > resource.body.size()) break;
      // With two titles the blocks use 0, 1, 1 and so on. An empty list gives index -1, for which
      // value() returns an empty title.
      const QByteArray title = resource.titles.value(std::min<qsizetype>(block, resource.titles.size() - 1));
      QByteArray meta;
      if (title != lastTitle) {
        meta = "StreamTitle='" + title + "';";
        // The block's length is sent in units of 16 bytes, hence the padding: title "AB" makes 17
        // bytes, padded to 32, length byte 2. An unchanged title is a single zero byte. One length
        // byte allows 4080 bytes.
        meta.append(QByteArray((16 - meta.size() % 16) % 16, '\0'));
        lastTitle = title;
      }
      if (!sendAll(client, QByteArray(1, static_cast<char>(meta.size() / 16)) + meta)) return;
    }
  }

  static bool sendAll(int client, const QByteArray& bytes) {
    for (qsizetype sent = 0; sent < bytes.size();) {
      // send() may take just part of the data. MSG_NOSIGNAL turns a client that hung up into an
      // error return instead of a signal that would end the test process.
      const ssize_t done =
          send(client, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
      if (done <= 0) return false;
      sent += done;
    }
    return true;
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::map<std::string, Resource> resources_;
  std::thread thread_;
};
