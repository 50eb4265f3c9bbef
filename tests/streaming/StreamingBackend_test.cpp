// The shipped "none" backend and the loading of a backend library by name.

#include "platform/streaming/StreamingBackend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/log/Log.h"
#include "platform/streaming/NoStreamingService.h"
#include "tests/streaming/StreamingFixtures.h"

namespace {

// Checks what a session does without a streaming service and what LoadStreamingBackend returns for
// good and bad paths. The loader gives back a reference in every case tested: the library's
// service, or NoStreamingBackend() when the path is unusable, so the tests compare addresses to
// tell them apart. The in-memory log is shared by the tests, which count and search its lines, so
// it is cleared before and after each.
class StreamingBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }
};

TEST_F(StreamingBackendTest, OverNoneTheSessionNeverExistsAndSaysSoOnce) {
  NoStreamingService none;
  RecordingSession session(none);
  EXPECT_NE(session.Create(TestConfig()), StreamingCode::kOk);
  EXPECT_NE(session.Create(TestConfig()), StreamingCode::kOk);
  // Create fails both times, but the reason is logged once.
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("Spotify: no streaming service in this build")), 1);
  // From here on the calls run on a session that was never created; they must return quietly and
  // leave it logged out.
  session.Login("guest", "secret");
  session.ProcessEvents();
  EXPECT_FALSE(session.IsLoggedIn());
  EXPECT_EQ(session.GetPlayListContainer(), nullptr);
  session.Shutdown();
  EXPECT_FALSE(session.IsLoggedIn());
  EXPECT_EQ(session.GetConnectionState(), 0);
}

TEST_F(StreamingBackendTest, TheSimulatedBackendLibraryGivesItsSession) {
  StreamingService& service = LoadStreamingBackend(QStringLiteral(QORVANE_SIM_STREAMING_MODULE));
  // A failed load does not throw or return null, so this comparison is what detects it; going on
  // would test the wrong service.
  ASSERT_NE(&service, &NoStreamingBackend());
  RecordingSession session(service);
  EXPECT_EQ(session.Create(TestConfig()), StreamingCode::kOk);
  EXPECT_NE(session.GetHandle(), nullptr);
  // Creating the session already notifies the main thread once, before any login.
  EXPECT_EQ(session.notified, 1);
  session.Shutdown();
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("loaded")));
}

TEST_F(StreamingBackendTest, WhatIsNoBackendLeavesNoneWithOneLogLine) {
  QTemporaryDir folder;
  const QString text = folder.filePath(QStringLiteral("plain.so"));
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a library\n");
  file.close();
  // What would block the loader or fill the memory: refused before it is opened.
  const QString fifo = folder.filePath(QStringLiteral("fifo.so"));
  // Opening a FIFO for reading blocks until a writer comes, so a loader that simply opened it
  // would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString device = folder.filePath(QStringLiteral("zero.so"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
  const QString huge = folder.filePath(QStringLiteral("huge.so"));
  QFile hugeFile(huge);
  ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
  // One byte over the limit, the smallest size that must be refused.
  ASSERT_TRUE(hugeFile.resize(kMaxStreamingBackendBytes + 1));  // sparse: no disk taken
  hugeFile.close();
  const struct Case {
    const char* what;
    QString path;
    QString reason;  // in the log line; empty: the loader's own words
  } cases[] = {{"missing file", folder.filePath(QStringLiteral("missing.so")), {}},
               {"plain text file", text, {}},
               {"library without the entry point", QStringLiteral(QORVANE_BACKEND_WITHOUT_ENTRY), {}},
               {"FIFO", fifo, QStringLiteral("not a regular file")},
               {"link to a device", device, QStringLiteral("not a regular file")},
               {"folder", folder.path(), QStringLiteral("not a regular file")},
               {"file over the cap", huge, QStringLiteral("more than %1").arg(kMaxStreamingBackendBytes)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case so that the count of 1 below covers this path alone.
    Log::memory().clear();
    EXPECT_EQ(&LoadStreamingBackend(c.path), &NoStreamingBackend());
    const QString log = Log::memory().toText();
    EXPECT_TRUE(log.contains(c.path)) << qPrintable(log);
    // An empty reason is contained in any text, so for those rows the path and the line count do
    // the checking.
    EXPECT_TRUE(log.contains(c.reason)) << qPrintable(log);
    EXPECT_EQ(Log::memory().count(), 1);
  }
}

}  // namespace
