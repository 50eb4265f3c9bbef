// The remote-control server over real sockets: how the bytes of a client
// become requests, when they run, where their replies and the pushes go, and
// how the server keeps one client per address and ends them all.

#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTest>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "network/remote/TRemoteControlled.h"
#include "platform/log/Log.h"
#include "tests/network/HangWatchdog.h"
#include "tests/network/RawClient.h"
#include "tests/network/RecordingInterpreter.h"
#include "tests/network/RemoteServerFixture.h"

namespace {

QByteArray loopback(int host) { return QByteArray("127.0.0.") + QByteArray::number(host); }

}  // namespace

class RemoteServer : public RemoteServerFixture {};

TEST_F(RemoteServer, BytesBecomeRequests) {
  struct Case {
    const char* name;
    QList<QByteArray> writes;
    QStringList requests;
  };
  // The NUL case passes its length, 25, because a construction from the bare literal would stop at
  // the NUL. The 14 bytes before it make one request; the second "DONE;" behind it must not make
  // another.
  const Case cases[] = {
      {"one write", {"GetQueue;DONE;"}, {"GetQueue"}},
      {"request over two writes", {"AddToQueue;", "A;B;T;/m/a.mp3;DONE;"}, {"AddToQueue;A;B;T;/m/a.mp3"}},
      {"field over two writes", {"GetQu", "eue;DONE;"}, {"GetQueue"}},
      {"lower-case done", {"GetQueue;done;DONE;"}, {"GetQueue;done"}},
      {"NUL", {QByteArray("GetQueue;DONE;\0junk;DONE;", 25)}, {"GetQueue"}},
      {"empty field", {"RemoveFromQueue;A;;T;/p;DONE;"}, {"RemoveFromQueue;A;T;/p"}},
      {"quotes", {"\"a;b\";\"say \"\"hi\"\"\";DONE;"}, {"a;b;say \"hi\""}},
      {"UTF-8 over two writes", {"Caf\xC3", "\xA9;DONE;"}, {QStringLiteral("Caf\u00E9")}},
      {"Windows-1252", {"Caf\xE9;DONE;"}, {QStringLiteral("Caf\u00E9")}},
      {"two requests", {"GetQueue;DONE;GetNowPlayingSong;DONE;"}, {"GetQueue", "GetNowPlayingSong"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start();
    // The interpreter outlives the server of each case, so its record has to be emptied by hand.
    interpreter->seen.clear();
    RawClient client(port());
    ASSERT_TRUE(client.connected());
    for (const QByteArray& write : c.writes) {
      ASSERT_TRUE(client.send(write));
      // TCP keeps no boundaries between writes. The pause lets the server read the first part
      // before the next one arrives.
      client.idle(20);
    }
    ASSERT_TRUE(client.readUntil(";DONE;", int(c.requests.size())));
    // Long enough for a queued request to run: nothing more comes.
    client.idle(150);
    EXPECT_EQ(interpreter->requests(), c.requests);
    QByteArray replies;
    // The recording interpreter answers with the request's own text, so "GetQueue" is expected
    // back as "GetQueue\r\n;DONE;". The replies must come in the order of the requests.
    for (const QString& request : c.requests) replies += request.toUtf8() + "\r\n;DONE;";
    EXPECT_EQ(client.received, replies);
    // start() assigns over the pointer and would build the next server before destroying this one.
    // The reset ends this one first.
    server.reset();
  }
}

TEST_F(RemoteServer, TwoWritesSplitAtEveryByteGiveTheSameRequests) {
  const QByteArray stream = "AddToQueue;Art;;\"T;1\";Caf\xC3\xA9;DONE;GetQueue;DONE;";
  const QStringList expected{QStringLiteral("AddToQueue;Art;T;1;Caf\u00E9"), QStringLiteral("GetQueue")};
  start();
  // Both writes have at least one byte. The cut at 26 falls between the two bytes of the "é",
  // others fall inside "DONE;" or between the quotes. One server takes all the cuts, so each new
  // client also comes from the address of the one before.
  for (qsizetype cut = 1; cut < stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    interpreter->seen.clear();
    RawClient client(port());
    ASSERT_TRUE(client.send(stream.left(cut)));
    client.idle(5);
    ASSERT_TRUE(client.send(stream.mid(cut)));
    ASSERT_TRUE(client.readUntil(";DONE;", 2));
    EXPECT_EQ(interpreter->requests(), expected);
    expectTableConsistent();
  }
}

TEST_F(RemoteServer, TheFirstRequestOfAReadRunsAtOnceTheRestAfterItsReplyWhenTheClientIsQuiet) {
  start();
  RawClient client(port());
  ASSERT_TRUE(client.send("GetQueue;DONE;GetNowPlayingSong;DONE;"));
  // A client that keeps sending leaves no quiet moment: only the first request has run.
  for (int i = 0; i < 30; ++i) {
    // The "x" bytes never complete a request. They only keep data arriving every 5 ms or so, which
    // holds back the second request.
    ASSERT_TRUE(client.send("x"));
    client.idle(5);
  }
  EXPECT_EQ(interpreter->requests(), QStringList{"GetQueue"});
  EXPECT_EQ(client.received, "GetQueue\r\n;DONE;");
  // The count includes the reply already received, so 2 waits for one more. It arrives once the
  // sending has stopped, although the unfinished "x" field is still pending.
  ASSERT_TRUE(client.readUntil(";DONE;", 2));
  EXPECT_EQ(client.received, "GetQueue\r\n;DONE;GetNowPlayingSong\r\n;DONE;");
}

namespace {

// Pushes to every client in the middle of a long reply.
class PushingInterpreter : public RecordingInterpreter {
 public:
  // Borrowed, and set by the test after start(), because the server needs the interpreter first.
  // DuringPieces uses it unchecked, so it must be set before a client sends "Pieces".
  TRemoteControlled* server = nullptr;

 protected:
  void DuringPieces(RemoteClient&) override {
    // The asking client is in the table too, so it gets both pushes while its own reply is half
    // written. The order here, now playing before queue, is the order the test expects at both
    // clients.
    server->BroadcastNowPlaying();
    server->BroadcastQueue();
    // Long enough for an idle client's wait to run out twice.
    QTest::qWait(120);
  }
};

}  // namespace

TEST_F(RemoteServer, PushesReachAnIdleClientUnaskedAndNeverCutIntoAReply) {
  auto pushing = std::make_shared<PushingInterpreter>();
  interpreter = pushing;
  start();
  pushing->server = server.get();
  RawClient idle(port(), "127.0.0.2");
  // A broadcast goes to the clients in the table at that moment. Without this wait it could run
  // before the connection was accepted, and the client would miss it.
  ASSERT_TRUE(waitForClient(QStringLiteral("127.0.0.2")));
  server->BroadcastQueue();
  ASSERT_TRUE(idle.readUntil(";DONE;"));
  EXPECT_EQ(idle.received, "GetQueue\r\n;DONE;");

  RawClient asking(port(), "127.0.0.3");
  ASSERT_TRUE(asking.send("Pieces;DONE;"));
  ASSERT_TRUE(asking.readUntil(";DONE;", 3));
  // The pushes were made in the middle of the pieces, yet they must follow the ";DONE;" that ends
  // the reply. That makes three end marks: one for the reply and two for the pushes.
  EXPECT_EQ(asking.received,
            "0\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nPieces\r\n;DONE;"
            "GetNowPlayingSong\r\n;DONE;GetQueue\r\n;DONE;");
  ASSERT_TRUE(idle.readUntil(";DONE;", 3));
  EXPECT_EQ(idle.received, "GetQueue\r\n;DONE;GetNowPlayingSong\r\n;DONE;GetQueue\r\n;DONE;");
  expectTableConsistent();
}

TEST_F(RemoteServer, AClientThatClosesStillHasItsRequestsRunAndLeavesTheTable) {
  start();
  RawClient client(port());
  ASSERT_TRUE(client.send("A;DONE;B;DONE;"));
  client.close();
  // The closed client can't show that its requests ran, so the wait is on the interpreter's
  // record.
  ASSERT_TRUE(QTest::qWaitFor([&] { return interpreter->seen.size() >= 2; }, 5000));
  client.received.clear();
  EXPECT_EQ(interpreter->requests(), (QStringList{"A", "B"}));
  EXPECT_TRUE(waitForClient(QStringLiteral("127.0.0.1"), false));
  expectTableConsistent();
}

TEST_F(RemoteServer, AReconnectEndsTheFirstClientAndPushesReachOnlyTheSecond) {
  start();
  RawClient first(port(), "127.0.0.5");
  ASSERT_TRUE(first.send("A;DONE;"));
  ASSERT_TRUE(first.readUntil(";DONE;"));
  expectTableConsistent();
  RawClient second(port(), "127.0.0.5");
  // The second connection alone ends the first; nothing has been sent on it yet.
  EXPECT_TRUE(first.waitClosed());
  ASSERT_TRUE(second.send("B;DONE;"));
  ASSERT_TRUE(second.readUntil(";DONE;"));
  expectTableConsistent();
  ASSERT_EQ(server->ClientStates().size(), 1);

  server->BroadcastQueue();
  // Waits for the whole text of the push, since a bare ";DONE;" is already there from the reply to
  // "B".
  ASSERT_TRUE(second.readUntil("GetQueue\r\n;DONE;"));
  EXPECT_EQ(first.received, "A\r\n;DONE;");
  // A push runs through the interpreter like a request, so its record shows which address it was
  // made for.
  EXPECT_EQ(interpreter->seen.last().address, QStringLiteral("127.0.0.5"));
  expectTableConsistent();
}

TEST_F(RemoteServer, AHundredAddressesAreServedAndTheNextNewOneIsRefused) {
  start();
  std::vector<std::unique_ptr<RawClient>> clients;
  // Hosts 2 to 101 are 100 addresses, as many as the default limits admit.
  for (int host = 2; host <= 101; ++host) {
    clients.push_back(std::make_unique<RawClient>(port(), loopback(host).constData()));
    ASSERT_TRUE(clients.back()->send("Hi;DONE;"));
    // Accepting runs on the GUI thread.
    ASSERT_TRUE(waitForClient(QString::fromLatin1(loopback(host))));
    expectTableConsistent();
  }
  for (const std::unique_ptr<RawClient>& client : clients) ASSERT_TRUE(client->readUntil(";DONE;"));
  expectTableConsistent();
  EXPECT_EQ(server->ClientStates().size(), 100);

  // The 101st address. It is turned away with a log line and without a single byte sent to it.
  RawClient refused(port(), "127.0.0.102");
  EXPECT_TRUE(refused.waitClosed());
  EXPECT_TRUE(waitForLog(dropLine(QStringLiteral("127.0.0.102"), QStringLiteral("too many clients"))));
  EXPECT_TRUE(refused.received.isEmpty());
  expectTableConsistent();
  EXPECT_EQ(server->ClientStates().size(), 100);

  // A known address comes back in place of its old connection.
  RawClient again(port(), "127.0.0.50");
  ASSERT_TRUE(again.send("Back;DONE;"));
  ASSERT_TRUE(again.readUntil(";DONE;"));
  // Index 0 is host 2, so index 48 is host 50, the connection that has just been replaced. The
  // replacement is allowed with a full table because the number of clients stays at 100.
  EXPECT_TRUE(clients[48]->waitClosed());
  expectTableConsistent();
  EXPECT_EQ(server->ClientStates().size(), 100);
}

TEST_F(RemoteServer, EachLimitDropsOnlyItsClientWithItsLine) {
  struct Case {
    // Serves both as the name of the case in a failure and as the reason expected in the log line,
    // so it must match the server's wording exactly.
    const char* reason;
    QByteArray bytes;
    int receiveBuffer = 0;
    bool twoOthersFirst = false;
  };
  QByteArray manyRequests;
  // 1100 times 7 bytes is only 7,700 bytes, so the number of requests trips the limit here and not
  // their size.
  for (int i = 0; i < 1100; ++i) manyRequests += "A;DONE;";
  const Case cases[] = {
      {"request too long", QByteArray(70000, 'a')},
      {"too many queued messages", manyRequests},
      {"request not finished", "GetQu"},
      {"client not reading", "Big;DONE;", 4096},
      {"HTTP request", "GET / HTTP/1.1\r\nHost: player\r\n\r\n"},
      {"control characters", "Get\x01Queue;DONE;"},
      {"too many clients", "", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    RemoteLimits shortLimits;
    // The two time limits are cut to 300 ms so that they run out well within the 5 seconds
    // waitForLog allows.
    shortLimits.unfinishedRequest = std::chrono::milliseconds(300);
    shortLimits.unwrittenReply = std::chrono::milliseconds(300);
    // The bystander and the offender just fit. In the last case a second client fills the table
    // first, which makes the offender the third.
    shortLimits.maxClients = 2;
    start(shortLimits);
    Log::memory().clear();
    interpreter->seen.clear();
    RawClient bystander(port(), "127.0.0.9");
    ASSERT_TRUE(waitForClient(QStringLiteral("127.0.0.9")));
    std::unique_ptr<RawClient> other;
    if (c.twoOthersFirst) {
      other = std::make_unique<RawClient>(port(), "127.0.0.10");
      ASSERT_TRUE(waitForClient(QStringLiteral("127.0.0.10")));
    }

    RawClient offender(port(), "127.0.0.1", c.receiveBuffer);
    // The result is not checked, because the server may end the connection before all the bytes
    // are out.
    offender.send(c.bytes);
    // Waiting runs the GUI thread's events, so the offender's requests run; it never reads.
    ASSERT_TRUE(waitForLog(dropLine(QStringLiteral("127.0.0.1"), QString::fromLatin1(c.reason))));
    EXPECT_TRUE(offender.waitClosed());
    EXPECT_FALSE(server->HasClient(QStringLiteral("127.0.0.1")));
    expectTableConsistent();
    // The bytes do end in "DONE;", but a control character must stop the request from ever
    // reaching the interpreter.
    if (QByteArray(c.reason) == "control characters") {
      EXPECT_TRUE(interpreter->seen.isEmpty());
    }

    // The others carry on, the idle one included although it waited longer than any limit.
    ASSERT_TRUE(bystander.send("Still;DONE;"));
    EXPECT_TRUE(bystander.readUntil("Still\r\n;DONE;"));
    EXPECT_TRUE(server->HasClient(QStringLiteral("127.0.0.9")));
    expectTableConsistent();
    server.reset();
  }
}

TEST_F(RemoteServer, ClientsVanishingMidReplyOrWithPushesQueuedLeaveNothingBehind) {
  // Far more than the clients' 4096-byte receive buffers can take, so a reply is still being
  // written when its client vanishes.
  interpreter->bigMegabytes = 4;
  start();
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int host = 2; host <= 21; ++host) {
    clients.push_back(std::make_unique<RawClient>(port(), loopback(host).constData(), 4096));
    ASSERT_TRUE(waitForClient(QString::fromLatin1(loopback(host))));
  }
  for (int i = 0; i < 20; ++i) {
    if (i % 2 == 0) {
      clients[size_t(i)]->send("Big;DONE;");
    } else {
      // Host i + 2 is clients[i], so the odd clients get a queued message where the even ones ask
      // for a long reply.
      server->AddMessage(QString::fromLatin1(loopback(i + 2)), QStringLiteral("GetQueue"));
    }
  }
  // Let some replies start.
  QTest::qWait(30);
  for (size_t i = 0; i < clients.size(); ++i) {
    // Steps of three against the steps of two above mix the cases: client 0 asked for the long
    // reply and is reset, 3 had a message queued and is reset, 1 and 2 are closed in the same two
    // states.
    if (i % 3 == 0) {
      clients[i]->reset();
    } else {
      clients[i]->close();
    }
    // Pushes at once, when the server may not yet have noticed that the client is gone.
    server->BroadcastQueue();
    expectTableConsistent();
  }
  for (int round = 0; round < 5; ++round) {
    server->BroadcastNowPlaying();
    server->BroadcastQueue();
    QTest::qWait(20);
    expectTableConsistent();
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return server->ClientStates().isEmpty(); }, 5000));
}

namespace {

// Builds the server again from inside a request, as a port change made while
// a command runs would.
class ResettingInterpreter : public RecordingInterpreter {
 public:
  // Points at the fixture's own pointer, so the test sees the new server in the same place as the
  // old one.
  std::unique_ptr<TRemoteControlled>* holder = nullptr;
  // The interpreter handed to the new server. It makes the object own itself until the test clears
  // it.
  std::shared_ptr<RemoteInterpreter> self;

 protected:
  void DuringRequest(RemoteClient&, const QString& request) override {
    // Other requests are answered as usual, among them the "Probe" that accepts() sends to the new
    // server.
    if (request != QStringLiteral("Reset")) return;
    // The old server is destroyed while its own request is still on the call stack, so its
    // destructor must not wait for that request to end.
    holder->reset();
    *holder = std::make_unique<TRemoteControlled>(QHostAddress(QHostAddress::Any), 0, self);
  }
};

// A connection alone proves little, since the system can complete it before the server accepts.
// The port counts as served only when a reply comes back.
bool accepts(quint16 port) {
  RawClient probe(port);
  return probe.connected() && probe.send("Probe;DONE;") && probe.readUntil("Probe\r\n;DONE;");
}

}  // namespace

TEST_F(RemoteServer, ResetWhileARequestWaitsForTheGuiThreadReturnsAndMovesThePort) {
  start();
  RawClient client(port());
  ASSERT_TRUE(waitForClient(QStringLiteral("127.0.0.1")));
  ASSERT_TRUE(client.send("Wait;DONE;"));
  // The request is handed to the GUI thread, which runs nothing while the test holds it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // A plain sleep instead of qWaitFor, which would process events and let the waiting request run.
  while (!logged(QStringLiteral("Building up message=<Wait>")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(logged(QStringLiteral("Building up message=<Wait>")));
  // The log line comes just before the hand-over, so the request gets a little longer to reach its
  // wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const quint16 oldPort = port();
  {
    // The reset runs on the very thread the request is waiting for. If each waited for the other,
    // the test would hang here.
    HangWatchdog watchdog("server reset", std::chrono::seconds(10));
    server.reset();
    start();
  }
  EXPECT_TRUE(client.waitClosed());
  EXPECT_TRUE(accepts(port()));
  EXPECT_FALSE(RawClient(oldPort).connected());
  // The old client's request went with it.
  EXPECT_FALSE(interpreter->requests().contains(QStringLiteral("Wait")));
}

TEST_F(RemoteServer, ResetFromInsideARequestReturnsAndTheNewServerAnswers) {
  auto resetting = std::make_shared<ResettingInterpreter>();
  interpreter = resetting;
  resetting->self = resetting;
  resetting->holder = &server;
  start();
  const quint16 oldPort = port();
  RawClient client(port());
  {
    HangWatchdog watchdog("reset inside a request", std::chrono::seconds(10));
    ASSERT_TRUE(client.send("Reset;DONE;"));
    EXPECT_TRUE(client.waitClosed());
  }
  ASSERT_NE(server, nullptr);
  EXPECT_TRUE(accepts(port()));
  // Port 0 lets the system choose, and it may choose the old number again. Only a different port
  // can show that the old one is closed.
  if (port() != oldPort) {
    EXPECT_FALSE(RawClient(oldPort).connected());
  }
  // Breaks the ownership of the interpreter by itself; otherwise it would never be freed.
  resetting->self.reset();
}
