// The remote-control server's own cost, with an interpreter that answers at
// once: request-reply turns of one client (goal >= 2,000 a second), a hundred
// clients at once (goal >= 5,000 requests a second, no reply later than
// 100 ms) and the time a push takes to reach an idle client (median, worst).
// The clients are plain blocking sockets on threads of their own; the main
// thread runs the GUI events the requests run on. The first two run also
// against a bare echo server on the same GUI thread (/bare), the floor the
// machine gives in the same run, so a loaded machine shows in both rows.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "network/remote/RemoteClient.h"
#include "network/remote/RemoteInterpreter.h"
#include "network/remote/TRemoteControlled.h"

namespace {

using Clock = std::chrono::steady_clock;

class EchoInterpreter : public RemoteInterpreter {
 public:
  void OnHandleCommand(RemoteClient& client, const QString& request) override {
    client.Send(request.toUtf8() + "\r\n;DONE;");
  }
};

class BlockingClient {
 public:
  BlockingClient(quint16 port, int host) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl((127u << 24) | unsigned(host));
    ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  ~BlockingClient() { ::close(fd_); }

  void Send(const QByteArray& bytes) { ::send(fd_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL); }
  // Reads until the reply's ";DONE;" has come.
  bool AwaitDone() {
    char buffer[4096];
    while (!pending_.contains(";DONE;")) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      pending_.append(buffer, n);
    }
    pending_ = pending_.mid(pending_.indexOf(";DONE;") + 6);
    return true;
  }

 private:
  int fd_ = -1;
  QByteArray pending_;
};

// Runs the GUI thread's events until the flag is set; the setter wakes it.
void RunEventsUntil(const std::atomic<bool>& done) {
  while (!done.load()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void WakeGui() {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
}

std::unique_ptr<TRemoteControlled> StartServer() {
  return std::make_unique<TRemoteControlled>(QHostAddress(QHostAddress::Any), 0,
                                             std::make_shared<EchoInterpreter>());
}

// Answers each ";DONE;"-ended request with itself, with none of the remote server's framing
// rules, caps or client bookkeeping.
class BareEchoServer {
 public:
  BareEchoServer() {
    server_.listen(QHostAddress::Any, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        auto pending = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, pending] {
          pending->append(socket->readAll());
          qsizetype end;
          while ((end = pending->indexOf(";DONE;")) >= 0) {
            socket->write(pending->left(end) + "\r\n;DONE;");
            pending->remove(0, end + 6);
          }
        });
      }
    });
  }
  quint16 Port() const { return server_.serverPort(); }

 private:
  QTcpServer server_;
};

// The server a benchmark runs against: the remote server (argument 0) or the bare echo (1).
struct ServerUnderTest {
  explicit ServerUnderTest(bool bare) {
    if (bare)
      echo = std::make_unique<BareEchoServer>();
    else
      remote = StartServer();
  }
  quint16 Port() const { return remote ? remote->ServerPort() : echo->Port(); }
  std::unique_ptr<TRemoteControlled> remote;
  std::unique_ptr<BareEchoServer> echo;
};

void BM_OneClientTurns(benchmark::State& state) {
  ServerUnderTest server(state.range(0) == 1);
  BlockingClient client(server.Port(), 1);
  constexpr int kTurns = 500;
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::thread turns([&] {
      for (int i = 0; i < kTurns; ++i) {
        client.Send("GetQueue;DONE;");
        if (!client.AwaitDone()) break;
      }
      done = true;
      WakeGui();
    });
    RunEventsUntil(done);
    turns.join();
  }
  state.SetItemsProcessed(state.iterations() * kTurns);
}
BENCHMARK(BM_OneClientTurns)
    ->ArgName("bare")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void BM_HundredClients(benchmark::State& state) {
  ServerUnderTest server(state.range(0) == 1);
  constexpr int kClients = 100;
  constexpr int kTurns = 50;
  std::vector<std::unique_ptr<BlockingClient>> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.push_back(std::make_unique<BlockingClient>(server.Port(), 2 + i));
    // Let the GUI thread accept it.
    QCoreApplication::processEvents();
  }
  double worstMs = 0;
  for (auto _ : state) {
    std::atomic<int> running{kClients};
    std::atomic<bool> done{false};
    std::vector<double> worst(kClients, 0.0);
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
      threads.emplace_back([&, c] {
        for (int i = 0; i < kTurns; ++i) {
          const Clock::time_point sent = Clock::now();
          clients[size_t(c)]->Send("GetNowPlayingSong;DONE;");
          if (!clients[size_t(c)]->AwaitDone()) break;
          worst[size_t(c)] = std::max(worst[size_t(c)],
                                      std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        }
        if (--running == 0) {
          done = true;
          WakeGui();
        }
      });
    }
    RunEventsUntil(done);
    for (std::thread& thread : threads) thread.join();
    worstMs = std::max(worstMs, *std::max_element(worst.begin(), worst.end()));
  }
  state.SetItemsProcessed(state.iterations() * kClients * kTurns);
  state.counters["worst_reply_ms"] = worstMs;
}
BENCHMARK(BM_HundredClients)
    ->ArgName("bare")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

void BM_PushToIdleClient(benchmark::State& state) {
  auto server = StartServer();
  BlockingClient client(server->ServerPort(), 1);
  while (server->ClientStates().isEmpty()) QCoreApplication::processEvents();
  std::vector<double> latencies;
  for (auto _ : state) {
    std::atomic<bool> done{false};
    const Clock::time_point pushed = Clock::now();
    std::thread reader([&] {
      client.AwaitDone();
      latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - pushed).count());
      done = true;
      WakeGui();
    });
    server->BroadcastQueue();
    RunEventsUntil(done);
    reader.join();
    // The client is idle again before the next push.
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    state.ResumeTiming();
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["median_ms"] = latencies[latencies.size() / 2];
  state.counters["worst_ms"] = latencies.back();
}
BENCHMARK(BM_PushToIdleClient)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
