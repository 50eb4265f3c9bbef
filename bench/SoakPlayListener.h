#pragma once
// The soak's own remote client that stays connected the whole run and reads what the player
// pushes: each "GetNowPlayingSong" push is a song start (or the end of one). The player's log
// keeps only its last minutes, so this is what counts the plays of a long run. usage.db counts
// only the songs a guest chose, never the random picks: a start counts as chosen when the soak
// itself queued that song and it has not started since. It connects from an address of its own
// (the player keeps one client an address, and every visitor comes from 127.0.0.1).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

class SoakPlayListener {
 public:
  // What the pushes told so far.
  struct Seen {
    int starts = 0;           // pushes naming a song
    int chosenStarts = 0;     // of those, songs the soak had queued
    int endings = 0;          // pushes saying no song plays
    int pushes = 0;           // every push read, the queue's too
    qint64 lastStartMs = -1;  // on the listener's clock
    qint64 lastEndingMs = -1;
    bool connected = false;
    bool closed = false;  // the player closed the connection
  };

  explicit SoakPlayListener(quint16 port, const char* ownAddress = "127.0.0.77") {
    clock_.start();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, ownAddress, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    seen_.connected = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
                      ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    if (seen_.connected) reader_ = std::thread([this] { Read(); });
  }
  ~SoakPlayListener() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  SoakPlayListener(const SoakPlayListener&) = delete;
  SoakPlayListener& operator=(const SoakPlayListener&) = delete;

  // The soak queued this song (once for each time it was queued).
  void Queued(const QString& path) {
    std::lock_guard lock(mutex_);
    ++tokens_[path.toUtf8()];
  }

  Seen Now() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  // The starts counted as the soak's picks, by path: where a difference with usage.db lies.
  QHash<QByteArray, int> ChosenByPath() const {
    std::lock_guard lock(mutex_);
    return chosenByPath_;
  }
  qint64 ClockMs() const { return clock_.elapsed(); }

  // Reads on until the player closes the connection or the deadline passes (after the SIGTERM:
  // the last start may still be on its way).
  bool WaitForClose(int deadlineMs) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < deadlineMs) {
      if (Now().closed || !reader_.joinable()) return Now().closed;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  void Read() {
    QByteArray received;
    while (!stop_) {
      pollfd wait{fd_, POLLIN, 0};
      if (::poll(&wait, 1, 200) <= 0) continue;
      char buffer[65536];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        std::lock_guard lock(mutex_);
        seen_.closed = true;
        return;
      }
      received.append(buffer, n);
      // A long queue's reply may be bigger than the buffer: only whole replies are read.
      qsizetype end;
      while ((end = received.indexOf(";DONE;")) >= 0) {
        Take(received.left(end));
        received.remove(0, end + 6);
      }
      if (received.size() > (64 << 20)) received.clear();  // never a reply this big: resync
    }
  }

  // One reply: its echo line, then the rows.
  void Take(const QByteArray& reply) {
    std::lock_guard lock(mutex_);
    ++seen_.pushes;
    if (!reply.startsWith("GetNowPlayingSong\r\n")) return;
    const QByteArray row = reply.mid(19);
    if (row.startsWith(";NO CURRENT SONG;")) {
      ++seen_.endings;
      seen_.lastEndingMs = clock_.elapsed();
      return;
    }
    const QByteArray path = row.split(';').value(3);
    if (path.isEmpty()) return;
    ++seen_.starts;
    seen_.lastStartMs = clock_.elapsed();
    auto token = tokens_.find(path);
    if (token != tokens_.end()) {
      ++seen_.chosenStarts;
      ++chosenByPath_[path];
      if (--token.value() == 0) tokens_.erase(token);
    }
  }

  int fd_ = -1;
  QElapsedTimer clock_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  Seen seen_;
  QHash<QByteArray, int> tokens_;
  QHash<QByteArray, int> chosenByPath_;
  std::thread reader_;
};
