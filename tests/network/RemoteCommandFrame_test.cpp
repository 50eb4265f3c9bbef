// The frame every remote request runs in: the refusal before the player is
// ready, the echo line and ";DONE;", the send buffer, and the queue lock that
// is free again on every way out.

#include "network/remote/RemoteCommandFrame.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <stdexcept>

#include "network/remote/RemoteClient.h"
#include "network/remote/RemoteReply.h"
#include "network/remote/TRemoteControlled.h"
#include "platform/log/Log.h"
#include "tests/network/FakeRemoteTargets.h"
#include "tests/network/RawClient.h"

namespace {

using FakeTargets = FakeRemoteTargets;

// Joins everything sent into one array, for comparing whole replies, and can throw on a chosen
// send to play a lost connection.
class FakeClient : public RemoteClient {
 public:
  QString Address() const override { return QStringLiteral("10.0.0.7"); }
  void Send(const QByteArray& bytes) override {
    // Counts down on each send and throws on meeting zero: 0 fails the first send, 1 lets the echo
    // line through and fails the second. Starting at -1 it moves away from zero, so no send fails.
    if (sendsBeforeFailure-- == 0) throw std::runtime_error("connection lost");
    sent += bytes;
  }
  void Close() override { closed = true; }

  QByteArray sent;
  int sendsBeforeFailure = -1;
  bool closed = false;
};

bool logged(const QString& text) { return Log::memory().toText().contains(text); }

}  // namespace

// A refusal is the bare error text, without echo line or ";DONE;". When a send throws, the frame
// has to catch it, log it and still release the queue lock; an exception that escaped would fail
// the test here.
TEST(RemoteCommandFrame, AnswersByStateAndFreesTheQueueLockOnEveryWayOut) {
  struct Case {
    const char* name;
    int state;
    QString request;
    int sendsBeforeFailure;
    QByteArray reply;
    bool failure;
  };
  const Case cases[] = {
      {"importing", 0, "Foo", -1, "Error: Application not ready!", false},
      {"import done", 1, "Foo", -1, "Error: Application not ready!", false},
      {"refresh all", 3, "GetQueue;x", -1, "Error: Application not ready!", false},
      {"ready", 2, "Foo", -1, "Foo\r\n;DONE;", false},
      {"ready, fields after the word", 2, "Foo;a;b", -1, "Foo\r\n;DONE;", false},
      {"unknown word adds nothing", 2, "NoSuchCommand", -1, "NoSuchCommand\r\n;DONE;", false},
      {"echo fails", 2, "Foo", 0, "", true},
      {"closing fails", 2, "Foo", 1, "Foo\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases send the same "Foo", so a line left by an earlier case could satisfy or spoil
    // the log checks of this one.
    Log::memory().clear();
    FakeTargets targets;
    targets.state = c.state;
    FakeClient client;
    client.sendsBeforeFailure = c.sendsBeforeFailure;
    RemoteCommandFrame(&targets).OnHandleCommand(client, c.request);
    EXPECT_EQ(client.sent, c.reply);
    EXPECT_TRUE(targets.LockFree());
    EXPECT_TRUE(logged(QStringLiteral("Remote: OnHandleCommand called with command=<%1>").arg(c.request)));
    EXPECT_TRUE(logged(QStringLiteral("Remote: OnHandleCommand stopped")));
    // The error line has to appear for the two failing sends and be absent elsewhere: a refusal is
    // not logged as an error.
    EXPECT_EQ(logged(QStringLiteral("Error executing command=<%1>").arg(c.request)), c.failure);
  }
  EXPECT_EQ(QByteArray(RemoteCommandFrame::kNotReady).size(), 29);
}

TEST(RemoteCommandFrame, WithoutTargetsThePlayerIsNotReady) {
  FakeClient client;
  RemoteCommandFrame(nullptr).OnHandleCommand(client, QStringLiteral("GetQueue"));
  EXPECT_EQ(client.sent, RemoteCommandFrame::kNotReady);
}

TEST(RemoteCommandFrame, OverASocketTheRefusalIsAllThatComes) {
  FakeTargets targets;
  targets.state = 1;
  // Port 0 lets the system pick a free port, which ServerPort then reports.
  TRemoteControlled server(QHostAddress(QHostAddress::Any), 0,
                           std::make_shared<RemoteCommandFrame>(&targets));
  RawClient client(server.ServerPort());
  ASSERT_TRUE(client.send("Foo;DONE;"));
  ASSERT_TRUE(client.readUntil("ready!"));
  // readUntil returns as soon as the marker is there, so this extra wait gives a stray ";DONE;"
  // time to arrive and fail the comparison.
  client.idle(150);
  EXPECT_EQ(client.received, "Error: Application not ready!");

  targets.state = 2;
  // The same connection is used again, which shows that a refusal leaves it open. The received
  // bytes pile up, so they are emptied first.
  client.received.clear();
  ASSERT_TRUE(client.send("Foo;DONE;"));
  ASSERT_TRUE(client.readUntil(";DONE;"));
  client.idle(100);
  EXPECT_EQ(client.received, "Foo\r\n;DONE;");
  EXPECT_TRUE(targets.LockFree());
}

namespace {

// Keeps each send as its own piece, since the buffer test is about where the pieces are cut.
class RecordingClient : public RemoteClient {
 public:
  QString Address() const override { return QStringLiteral("10.0.0.8"); }
  void Send(const QByteArray& bytes) override { pieces << bytes; }
  void Close() override {}
  QList<QByteArray> pieces;
};

}  // namespace

TEST(RemoteReply, RowsGoOutOnceTheBufferGrowsBeyondFiveThousandCharacters) {
  RecordingClient client;
  RemoteReply reply(client);
  reply.Echo(QStringLiteral("GetArtists"));
  // 998 letters and the line end make 1000 characters, so five rows come to exactly 5000.
  const QString row = QString(998, QLatin1Char('r')) + QStringLiteral("\r\n");
  for (int i = 0; i < 5; ++i) reply.AddRow(row);
  // Exactly 5000 characters wait for the next row.
  ASSERT_EQ(client.pieces.size(), 1);
  reply.AddRow(QStringLiteral("x\r\n"));
  ASSERT_EQ(client.pieces.size(), 2);
  // The 3 characters of this row take the buffer from 5000 to 5003, and it goes out whole as the
  // second piece, after the echo line.
  EXPECT_EQ(client.pieces[1].size(), 5003);
  reply.Status(QStringLiteral("Command done"));
  reply.AddRow(QStringLiteral("last\r\n"));
  reply.Done();
  // The status is a piece of its own, and Done has to send the waiting row before the end marker.
  EXPECT_EQ(client.pieces.mid(2), (QList<QByteArray>{"Command done", "last\r\n", ";DONE;"}));
}
