#pragma once
// A small HTTP server on 127.0.0.1 for the network tests. It serves fixed bodies by path, weaves
// Shoutcast-style titles into the body when the client asks for them (Icy-MetaData: 1), answers
// canned pages by path and query (an exact path with its query first, then the path alone), keeps
// the request lines it was sent, and misbehaves on request: paces the body at real time, closes or stalls the
// connection partway through the body, never answers, answers with bytes that are not HTTP at all, sends its
// body or header lines without end.
//
// Every connection is served on a thread of its own, so several clients can read at once. The
// destructor wakes every thread at once (even one that stalls, holds a connection open or waits
// for a client that stopped reading), joins them and closes every socket.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class TinyHttpServer {
 public:
  // What the server sends for one path. The defaults answer at once with the whole body.
  struct Resource {
    QByteArray contentType = "audio/mpeg";
    QByteArray status = "200 OK";  // the status line's code and reason
    QByteArray headers;            // more header lines, each ended by "\r\n" ("Location: /b\r\n")
    QByteArray body;
    int metaInterval = 0;      // bytes of body between titles; 0 = no titles
    QList<QByteArray> titles;  // title of each interval, the last one repeats
    // Body bytes a second once the burst is out (16000 plays 128 kbit/s MP3 at real time);
    // 0 sends as fast as the client reads.
    int bytesPerSecond = 0;
    qsizetype burstBytes = 0;  // body bytes sent at full speed before the pacing starts
    // Closes the connection after this many bytes of body; -1 closes after the whole body.
    qsizetype closeAfterBytes = -1;
    // After this many bytes of body (or the whole body, if shorter) sends nothing more and holds
    // the connection open until the server is destroyed; -1 never stalls. Of a close and a stall
    // the earlier one happens.
    qsizetype stallAfterBytes = -1;
    // Reads the request and sends nothing at all, holding the connection open until the server
    // is destroyed.
    bool neverAnswer = false;
    // Answers with this many bytes that are not HTTP (no status line, no header), then closes;
    // 0 answers properly.
    qsizetype garbageBytes = 0;
    // Sends the body over and over without end (a station of endless zeros, say); paced, cut and
    // stalled as above.
    bool repeatBody = false;
    // After the status line sends header lines without end, never the blank line that ends
    // them; paced by bytesPerSecond like a body.
    bool endlessHeaders = false;
  };

  TinyHttpServer() {
    pipe2(wake_, O_CLOEXEC | O_NONBLOCK);
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    port_ = bindToLoopback(listener_);
    listen(listener_, 16);
    acceptor_ = std::thread([this] { acceptConnections(); });
  }

  ~TinyHttpServer() {
    // The pipe stays readable from here on: every poll of every thread returns at once.
    [[maybe_unused]] const ssize_t written = write(wake_[1], "x", 1);
    acceptor_.join();
    for (Connection& connection : connections_) connection.thread.join();
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
  }

  TinyHttpServer(const TinyHttpServer&) = delete;
  TinyHttpServer& operator=(const TinyHttpServer&) = delete;

  void add(const std::string& path, Resource resource) {
    std::lock_guard<std::mutex> guard(mutex_);
    resources_[path] = std::move(resource);
  }

  QString url(const std::string& path) const { return urlAt(port_, path); }

  // A URL on 127.0.0.1 at a port nothing listens on: it was free a moment ago and is let go again.
  static QString closedPortUrl(const std::string& path = "/") {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int port = bindToLoopback(probe);
    close(probe);
    return urlAt(port, path);
  }

  // A text page answered with `status` (say "404 Not Found").
  static Resource page(const QByteArray& body, const QByteArray& contentType = "text/plain; charset=utf-8",
                       const QByteArray& status = "200 OK") {
    Resource resource;
    resource.contentType = contentType;
    resource.status = status;
    resource.body = body;
    return resource;
  }

  // The request lines received so far ("GET /a?b=c HTTP/1.1"), oldest first.
  QList<QByteArray> requestLines() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return requestLines_;
  }

  // The request targets received so far (path and query), oldest first.
  QList<QByteArray> requestTargets() const {
    std::lock_guard<std::mutex> guard(mutex_);
    QList<QByteArray> targets;
    for (const QByteArray& line : requestLines_) targets.append(line.split(' ').value(1));
    return targets;
  }

  // Bytes of body (or of endless header lines) sent so far for `path`, over all its connections.
  qint64 bytesSent(const std::string& path) const {
    std::lock_guard<std::mutex> guard(mutex_);
    const auto found = sentBytes_.find(path);
    return found == sentBytes_.end() ? 0 : found->second->load();
  }

  // Requests that asked for `path` so far (with its query, as sent), whether it is served or not.
  int requests(const std::string& path) const {
    std::lock_guard<std::mutex> guard(mutex_);
    const auto found = requestCounts_.find(path);
    return found == requestCounts_.end() ? 0 : found->second;
  }

 private:
  using Clock = std::chrono::steady_clock;
  // The most one send hands the socket, so an endless body goes out piece by piece.
  static constexpr qsizetype kSendStepBytes = 64 * 1024;

  struct Connection {
    std::thread thread;
    std::atomic<bool> finished{false};
  };

  static QString urlAt(int port, const std::string& path) {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QString::fromStdString(path));
  }

  // Binds to a free port of 127.0.0.1 and returns its number.
  static int bindToLoopback(int socketFd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
  }

  // Waits until `fd` is ready for `events` (true), the server stops or the time is up (false). A
  // negative fd waits for the stop or the time only.
  bool waitFor(int fd, short events, int timeoutMs) const {
    pollfd waiting[2] = {{wake_[0], POLLIN, 0}, {fd, events, 0}};
    while (true) {
      const int ready = poll(waiting, fd >= 0 ? 2 : 1, timeoutMs);
      if (ready < 0 && errno == EINTR) continue;
      return ready > 0 && waiting[0].revents == 0 && fd >= 0 && waiting[1].revents != 0;
    }
  }

  bool stopRequested() const {
    pollfd waiting{wake_[0], POLLIN, 0};
    return poll(&waiting, 1, 0) > 0;
  }

  // Sleeps until `when`; false when the server stops first.
  bool sleepUntil(Clock::time_point when) const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()).count();
    if (left > 0) waitFor(-1, 0, static_cast<int>(left));
    return !stopRequested();
  }

  void acceptConnections() {
    while (true) {
      pollfd waiting[2] = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      if (poll(waiting, 2, -1) < 0 && errno != EINTR) return;
      if (waiting[0].revents != 0) return;
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
      if (client < 0) continue;
      // Connections that are done are joined here, so a long test does not pile up threads.
      connections_.remove_if([](Connection& connection) {
        if (!connection.finished) return false;
        connection.thread.join();
        return true;
      });
      Connection& connection = connections_.emplace_back();
      connection.thread = std::thread([this, client, &connection] {
        serve(client);
        close(client);
        connection.finished = true;
      });
    }
  }

  void serve(int client) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos) {
      char buffer[4096];
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got == 0) return;
      if (got < 0) {
        if ((errno != EAGAIN && errno != EINTR) || !waitFor(client, POLLIN, -1)) return;
        continue;
      }
      request.append(buffer, static_cast<size_t>(got));
    }
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    Resource resource;
    bool known = false;
    std::shared_ptr<std::atomic<qint64>> sent;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      ++requestCounts_[path];
      std::shared_ptr<std::atomic<qint64>>& counter = sentBytes_[path];
      if (!counter) counter = std::make_shared<std::atomic<qint64>>(0);
      sent = counter;
      requestLines_.append(QByteArray::fromStdString(request.substr(0, request.find("\r\n"))));
      auto found = resources_.find(path);
      if (found == resources_.end()) found = resources_.find(path.substr(0, path.find('?')));
      if (found != resources_.end()) {
        resource = found->second;
        known = true;
      }
    }
    if (!known) {
      sendAll(client, "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
      return;
    }
    if (resource.neverAnswer) {
      hold(client);
      return;
    }
    if (resource.garbageBytes > 0) {
      // High bytes only: no line ends, no spaces, nothing a client could take for a status line.
      QByteArray garbage(resource.garbageBytes, '\0');
      for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>(0x80 | ((i * 37 + 11) & 0x7f));
      sendAll(client, garbage);
      return;
    }
    const bool titles = resource.metaInterval > 0 && request.find("Icy-MetaData: 1") != std::string::npos;
    QByteArray head = "HTTP/1.0 " + resource.status + "\r\nContent-Type: " + resource.contentType +
                      "\r\nicy-name: Test Radio\r\n" + resource.headers;
    if (resource.endlessHeaders) {
      Resource lines;
      lines.body = "X-Filler: 0123456789abcdefghijklmnopqrstuvwxyz\r\n";
      lines.repeatBody = true;
      lines.bytesPerSecond = resource.bytesPerSecond;
      if (sendAll(client, head)) sendBody(client, lines, false, *sent);
      return;
    }
    if (titles) head += "icy-metaint: " + QByteArray::number(resource.metaInterval) + "\r\n";
    if (!sendAll(client, head + "\r\n")) return;
    if (sendBody(client, resource, titles, *sent)) hold(client);
  }

  // Sends the body, paced and with titles as asked, up to its end or the close or stall point.
  // Counts the body bytes sent into `counted`. Returns whether the connection is to stall there.
  bool sendBody(int client, const Resource& resource, bool titles, std::atomic<qint64>& counted) {
    const QByteArray& body = resource.body;
    const bool endless = resource.repeatBody && !body.isEmpty();
    qsizetype end = endless ? std::numeric_limits<qsizetype>::max() : body.size();
    if (resource.closeAfterBytes >= 0) end = std::min(end, resource.closeAfterBytes);
    const bool stall = resource.stallAfterBytes >= 0 &&
                       (resource.closeAfterBytes < 0 || resource.stallAfterBytes < resource.closeAfterBytes);
    if (stall) end = std::min(end, resource.stallAfterBytes);
    const Clock::time_point started = Clock::now();
    const double rate = resource.bytesPerSecond;
    // Paced bytes go out in steps of about 10 ms of body.
    const qsizetype step = std::max<qsizetype>(1, resource.bytesPerSecond / 100);
    QByteArray lastTitle;
    for (qsizetype sent = 0; sent < end;) {
      qsizetype next = end;
      if (titles) next = std::min(next, (sent / resource.metaInterval + 1) * resource.metaInterval);
      if (rate > 0) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
        const auto allowed = resource.burstBytes + static_cast<qsizetype>(std::floor(elapsed * rate));
        if (allowed <= sent) {
          const double due = static_cast<double>(sent + step - resource.burstBytes) / rate;
          if (!sleepUntil(started +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due))))
            return false;
          continue;
        }
        next = std::min(next, allowed);
      }
      next = std::min(next, sent + kSendStepBytes);
      if (!sendAll(client, endless ? repeated(body, sent, next) : body.mid(sent, next - sent))) return false;
      counted += next - sent;
      sent = next;
      // A title follows every whole interval of body, except where the connection is cut.
      if (titles && sent % resource.metaInterval == 0 && (sent < end || end == body.size())) {
        const qsizetype block = sent / resource.metaInterval - 1;
        const QByteArray title =
            resource.titles.value(std::min<qsizetype>(block, resource.titles.size() - 1));
        QByteArray meta;
        if (title != lastTitle) {
          meta = "StreamTitle='" + title + "';";
          meta.append(QByteArray((16 - meta.size() % 16) % 16, '\0'));
          lastTitle = title;
        }
        if (!sendAll(client, QByteArray(1, static_cast<char>(meta.size() / 16)) + meta)) return false;
      }
    }
    return stall;
  }

  // Bytes [from, to) of the body sent over and over.
  static QByteArray repeated(const QByteArray& body, qsizetype from, qsizetype to) {
    QByteArray bytes;
    bytes.reserve(to - from);
    while (from < to) {
      const qsizetype at = from % body.size();
      const qsizetype count = std::min(to - from, body.size() - at);
      bytes.append(body.constData() + at, count);
      from += count;
    }
    return bytes;
  }

  // Keeps the connection open, sending nothing, until the server stops or the client hangs up.
  void hold(int client) const {
    while (waitFor(client, POLLIN, -1)) {
      char buffer[4096];
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return;
    }
  }

  // False when the client went away or the server stops first.
  bool sendAll(int client, const QByteArray& bytes) const {
    for (qsizetype sent = 0; sent < bytes.size();) {
      const ssize_t done =
          send(client, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
      if (done > 0) {
        sent += done;
      } else if (done < 0 && (errno == EAGAIN || errno == EINTR)) {
        if (!waitFor(client, POLLOUT, -1)) return false;
      } else {
        return false;
      }
    }
    return true;
  }

  int wake_[2] = {-1, -1};
  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, Resource> resources_;
  std::map<std::string, int> requestCounts_;
  std::map<std::string, std::shared_ptr<std::atomic<qint64>>> sentBytes_;
  QList<QByteArray> requestLines_;
  // Only the accepting thread changes the list until the destructor has joined that thread.
  std::list<Connection> connections_;
  std::thread acceptor_;
};
