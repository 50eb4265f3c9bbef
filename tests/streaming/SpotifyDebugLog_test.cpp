// The debug line stays inside its 256 bytes however long its text (the
// sanitizer run checks the bounds too).

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstring>
#include <memory>
#include <string>

#include "platform/log/Log.h"
#include "streaming/session/DebugLog.h"
#include "streaming/session/Track.h"
#include "tests/streaming/StreamingFixtures.h"

namespace {

// Checks that debug lines are cut to a fixed room and that a track's dump reaches the log as one
// such line. Format fills a buffer 16 bytes larger than the room with '#', so a write just past
// the end shows up, and compares the returned length with the terminated string. The other tests
// load a track through a session, clear the shared in-memory log, dump the track and read the last
// line back.
std::string Format(int indent, const char* format, ...) {
  char line[Spotify::kDebugLineBytes + 16];
  std::memset(line, '#', sizeof line);
  va_list args;
  va_start(args, format);
  const std::size_t length = Spotify::FormatDebugLine(line, indent, format, args);
  va_end(args);
  // Nothing written past the line's room.
  for (std::size_t i = Spotify::kDebugLineBytes; i < sizeof line; ++i) EXPECT_EQ(line[i], '#') << i;
  EXPECT_EQ(std::strlen(line), length);
  return std::string(line, length);
}

// Empty parts are skipped so that a trailing newline does not count as the last line.
QString LastLogLine() {
  const QStringList lines = Log::memory().toText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return lines.isEmpty() ? QString() : lines.last();
}

TEST(SpotifyDebugLog, LinesAreCutToTheirRoom) {
  const std::string longName(1000, 'n');
  // Of the 256 bytes, one is for the newline and one for the terminating zero, which leaves 254
  // for indent and text. An indent of 10 leaves 244 for the name, one of 1000 uses up all 254, and
  // a negative one counts as none.
  const struct Case {
    int indent;
    std::string text;
    std::string expected;
  } cases[] = {
      {0, "short", "short\n"},
      {2, "two in", "  two in\n"},
      {0, longName, std::string(254, 'n') + "\n"},
      {10, longName, std::string(10, ' ') + std::string(244, 'n') + "\n"},
      {1000, "lost", std::string(254, ' ') + "\n"},
      {-3, "no negative indent", "no negative indent\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.indent);
    const std::string line = Format(c.indent, "%s", c.text.c_str());
    EXPECT_EQ(line, c.expected);
    EXPECT_LE(line.size(), 255u);
  }
}

TEST(SpotifyDebugLog, ATrackWithAThousandCharacterNameLogsOneBoundedLine) {
  SimCatalogue catalogue = TestCatalogue();
  const std::string longName(1000, 'x');
  catalogue.tracks.push_back(TestTrack("long", longName.c_str(), "Someone", "Somewhere", 185000));
  SimStreamingService service(catalogue);
  RecordingSession session(service);
  ASSERT_EQ(session.Create(TestConfig()), StreamingCode::kOk);
  // Declared after the session it points to, so it is destroyed first.
  Spotify::Track track(&session);
  track.Load(service.TrackById("long"));
  session.ProcessEvents();
  Log::memory().clear();
  track.Dump(1);
  const QString line = LastLogLine();
  // Ending in the name's own characters, without the closing bracket, shows that the cut fell
  // inside the name.
  EXPECT_TRUE(line.endsWith(QString(40, QLatin1Char('x')))) << qPrintable(line);
  EXPECT_TRUE(line.contains(QStringLiteral(" Track [xxx"))) << qPrintable(line);
  EXPECT_EQ(Log::memory().count(), 1);
  Log::memory().clear();
}

TEST(SpotifyDebugLog, ATrackDumpsItsDurationInMinutesAndSeconds) {
  SimStreamingService service(TestCatalogue());
  RecordingSession session(service);
  ASSERT_EQ(session.Create(TestConfig()), StreamingCode::kOk);
  Spotify::Track track(&session);
  track.Load(service.TrackById("t1"));
  session.ProcessEvents();
  Log::memory().clear();
  track.Dump(0);
  EXPECT_TRUE(LastLogLine().endsWith(QStringLiteral("Track [Intro] [3]mins [5]secs")))
      << qPrintable(LastLogLine());
  Log::memory().clear();
}

}  // namespace
