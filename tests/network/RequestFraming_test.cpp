// The cutting of a client's bytes into requests, as a plain function: the
// field and quote rules, the tail kept between reads, and the faults that end
// a connection.

#include "network/remote/RequestFraming.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// Cuts a list of reads with one state, so the unfinished tail of a read is completed by the next,
// and gathers the requests of them all in order.
QStringList frameAll(const QList<QByteArray>& reads, FramingFault* fault = nullptr) {
  FramingState state;
  QStringList requests;
  for (const QByteArray& read : reads) {
    FramedRead result = FrameRequests(state, read);
    requests << result.requests;
    if (fault && result.fault != FramingFault::None) *fault = result.fault;
  }
  return requests;
}

}  // namespace

TEST(RequestFraming, FieldsQuotesAndDone) {
  struct Case {
    const char* name;
    QList<QByteArray> reads;
    QStringList requests;
  };
  // In "quote split before its double" the first read ends in a quote that may close the field or
  // be the first half of a doubled one. The next byte decides, so the state has to carry that
  // question over to the next read. "DONE alone" expects one request with empty text, which is not
  // the same as no request.
  const Case cases[] = {
      {"one read", {"GetQueue;DONE;"}, {"GetQueue"}},
      {"spans reads", {"AddToQueue;", "A;B;T;/m/a.mp3;DONE;"}, {"AddToQueue;A;B;T;/m/a.mp3"}},
      {"field split", {"GetQu", "eue;DONE;"}, {"GetQueue"}},
      {"lower-case done is a field", {"GetQueue;done;DONE;"}, {"GetQueue;done"}},
      {"NUL ends the read", {QByteArray("GetQueue;DONE;\0junk;DONE;", 25)}, {"GetQueue"}},
      {"empty field dropped", {"RemoveFromQueue;A;;T;/p;DONE;"}, {"RemoveFromQueue;A;T;/p"}},
      {"quotes", {"\"a;b\";\"say \"\"hi\"\"\";DONE;"}, {"a;b;say \"hi\""}},
      {"quote split before its double", {"\"say \"", "\"hi\"\"\";DONE;"}, {"say \"hi\""}},
      {"UTF-8 split", {"Caf\xC3", "\xA9;DONE;"}, {QStringLiteral("Caf\u00E9")}},
      {"Windows-1252", {"Caf\xE9;DONE;"}, {QStringLiteral("Caf\u00E9")}},
      {"two requests", {"GetQueue;DONE;GetNowPlayingSong;DONE;"}, {"GetQueue", "GetNowPlayingSong"}},
      {"DONE waits for its ;", {"GetQueue;DONE", ";"}, {"GetQueue"}},
      {"DONE alone is an empty request", {"DONE;"}, {""}},
      {"tab, CR and LF stay", {"a\tb\r\n;DONE;"}, {"a\tb\r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(frameAll(c.reads), c.requests);
  }
}

TEST(RequestFraming, TwoReadsSplitAtEveryByteGiveTheSameRequests) {
  // The second stream has a doubled quote, a quote inside an unquoted field and empty fields
  // before a "DONE;". The third has its length given, 15, to keep the bytes after the NUL.
  const QByteArray streams[] = {
      "AddToQueue;Art;;\"T;1\";/m/Caf\xC3\xA9.mp3;DONE;GetQueue;DONE;",
      "\"a\"\"b\";x\"y;DONE;;;DONE;",
      QByteArray("A;DONE;\0B;DONE;", 15),
  };
  for (const QByteArray& stream : streams) {
    // The result of the uncut stream is the measure, so this test checks agreement between splits
    // and leaves the right values to the table above.
    const QStringList whole = frameAll({stream});
    // Runs from 0 to the full size, so an empty read is tried both before and after the whole
    // stream.
    for (qsizetype cut = 0; cut <= stream.size(); ++cut) {
      SCOPED_TRACE(cut);
      // A NUL ends only its own read: a cut after it lets the rest count.
      if (stream.left(cut).contains('\0')) continue;
      EXPECT_EQ(frameAll({stream.left(cut), stream.mid(cut)}), whole);
    }
  }
}

TEST(RequestFraming, FaultsEmptyTheState) {
  struct Case {
    const char* name;
    QList<QByteArray> reads;
    FramingFault fault;
  };
  const QByteArray longField(40000, 'a');
  // The first three cases send 80,000 bytes or more in two reads: as one field, as two finished
  // fields without a "DONE;", and inside an open quote. The "A\x01" literal is split because the
  // hex escape would otherwise take in the "B" as another digit.
  const Case cases[] = {
      {"field beyond the cap", {longField, longField}, FramingFault::RequestTooLong},
      {"message beyond the cap", {longField + ";", longField + ";"}, FramingFault::RequestTooLong},
      {"unclosed quote beyond the cap", {"\"" + longField, longField}, FramingFault::RequestTooLong},
      {"control character",
       {"A\x01"
        "B;DONE;"},
       FramingFault::ControlCharacters},
      {"escape inside quotes", {"\"\x1B[2J\";DONE;"}, FramingFault::ControlCharacters},
      {"form feed", {"A;\x0C;DONE;"}, FramingFault::ControlCharacters},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FramingState state;
    FramingFault fault = FramingFault::None;
    QStringList requests;
    for (const QByteArray& read : c.reads) {
      FramedRead result = FrameRequests(state, read);
      requests << result.requests;
      if (result.fault != FramingFault::None) {
        fault = result.fault;
        // A fault ends the connection, so later reads don't count. The state is checked as the
        // fault left it.
        break;
      }
    }
    EXPECT_EQ(fault, c.fault);
    // Three of the cases do contain a "DONE;" after the bad byte, and it must not yield a request.
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(state.PendingBytes(), 0);
  }
  // Exactly at the cap is still allowed.
  FramingState state;
  EXPECT_EQ(FrameRequests(state, QByteArray(kMaxPendingRequestBytes, 'a')).fault, FramingFault::None);
  // The state still holds the full cap from the call before, so a single further byte is one too
  // many.
  EXPECT_EQ(FrameRequests(state, "b").fault, FramingFault::RequestTooLong);
}

TEST(RequestFraming, RandomBytesInRandomSplitsStayUnderTheCap) {
  // A fixed seed, so that a failing round comes back on the next run.
  QRandomGenerator random(78);
  // The explicit length keeps the bytes after the embedded NUL.
  const QByteArray alphabet("ab;\";DONE\x01\x00\xC3\xA9", 14);
  for (int round = 0; round < 300; ++round) {
    FramingState state;
    const int reads = 1 + int(random.bounded(40));
    for (int r = 0; r < reads; ++r) {
      // From 0 to 999 bytes, empty reads included. The buffer starts uninitialized and the loop
      // below writes every byte.
      QByteArray read(qsizetype(random.bounded(1000)), Qt::Uninitialized);
      for (char& c : read) {
        // One byte in four may have any value; the others come from the characters that matter to
        // the framing.
        c = random.bounded(4) == 0 ? char(random.bounded(256)) : alphabet[random.bounded(alphabet.size())];
      }
      // The cap is lowered to 4096, which a few reads of this size can reach. The rounds go on
      // after a fault, so the state must also be usable again.
      const FramedRead result = FrameRequests(state, read, 4096);
      ASSERT_LE(state.PendingBytes(), 4096);
      for (const QString& request : result.requests) EXPECT_FALSE(request.contains(QStringLiteral(";;")));
    }
  }
}

TEST(RequestFraming, HttpOpenings) {
  struct Case {
    QByteArray first;
    HttpOpening verdict;
  };
  // A method name counts only in capitals and with a space after it. "GE" and "OPTIONS" could
  // still grow into one, so they stay undecided, while "GetQueue" is ruled out by its small "e"
  // and "GET;" by the semicolon.
  const Case cases[] = {
      {"GET / HTTP/1.1", HttpOpening::Http},
      {"POST /x", HttpOpening::Http},
      {"HEAD ", HttpOpening::Http},
      {"PUT /", HttpOpening::Http},
      {"OPTIONS * HTTP/1.1", HttpOpening::Http},
      {"CONNECT a:443", HttpOpening::Http},
      {"GE", HttpOpening::Undecided},
      {"OPTIONS", HttpOpening::Undecided},
      {"GetQueue;DONE;", HttpOpening::NotHttp},
      {"GET;DONE;", HttpOpening::NotHttp},
      {"get / ", HttpOpening::NotHttp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first.constData());
    EXPECT_EQ(ClassifyOpening(c.first), c.verdict);
  }
}
