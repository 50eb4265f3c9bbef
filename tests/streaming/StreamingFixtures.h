#pragma once
// A small catalogue for the simulated service and a session that records what
// reaches its handlers.

#include <QByteArray>
#include <atomic>
#include <vector>

#include "streaming/session/Session.h"
#include "tests/support/streaming/SimCatalogue.h"
#include "tests/support/streaming/SimStreamingService.h"

// The placeholder application key: only its size matters to the service.
inline const QByteArray& TestApplicationKey() {
  static const QByteArray key(StreamingCode::kApplicationKeySize, '\x5a');
  return key;
}

inline SimTrackEntry TestTrack(const char* id, const char* title, const char* artist, const char* album,
                               int durationMs, bool available = true, QByteArray cover = {}) {
  SimTrackEntry track;
  track.id = id;
  track.title = title;
  track.artist = artist;
  track.album = album;
  track.year = 2001;
  track.index = 1;
  track.durationMs = durationMs;
  track.popularity = 60;
  track.available = available;
  track.cover = std::move(cover);
  return track;
}

// A cover's first bytes as a PNG file starts; the service hands them on as they are.
inline QByteArray TestCoverBytes() { return QByteArray("\x89PNG\r\n\x1a\n-cover-of-first", 24); }

// Playlists A, B (in folder F) and C over four tracks; "Intro" lasts 185 s.
inline SimCatalogue TestCatalogue() {
  SimCatalogue catalogue;
  catalogue.users = {{"guest", "secret"}};
  catalogue.tracks = {TestTrack("t1", "Intro", "The Openers", "First Light", 185000, true, TestCoverBytes()),
                      TestTrack("t2", "Second Song", "The Openers", "First Light", 200000),
                      TestTrack("t3", "Lost Abroad", "Far Away", "Borders", 90000, false),
                      TestTrack("t4", "Short One", "Quick", "Minutes", 1500)};
  catalogue.topLists = {{68 * 256 + 75, {"t2", "t3", "t1"}}};
  catalogue.container = {{StreamingCode::kEntryPlaylist, "A", {"t1", "t2"}},
                         {StreamingCode::kEntryFolderStart, "F", {}},
                         {StreamingCode::kEntryPlaylist, "B", {"t3"}},
                         {StreamingCode::kEntryFolderEnd, {}, {}},
                         {StreamingCode::kEntryPlaylist, "C", {"t4", "t1", "t2"}}};
  return catalogue;
}

inline Spotify::Session::Config TestConfig() {
  Spotify::Session::Config config;
  config.appKey = TestApplicationKey().constData();
  config.appKeySize = static_cast<int>(TestApplicationKey().size());
  config.userAgent = "The Qorvane";
  return config;
}

class RecordingSession : public Spotify::Session {
 public:
  using Spotify::Session::Session;
  ~RecordingSession() override { Shutdown(); }

  void OnLoggedIn(int error) override { loginErrors.push_back(error); }
  void OnLoggedOut() override {
    ++loggedOut;
    loggedInDuringLogout = IsLoggedIn();
    stateDuringLogout = GetConnectionState();
  }
  void OnNotifyMainThread() override { ++notified; }

  std::vector<int> loginErrors;
  int loggedOut = 0;
  bool loggedInDuringLogout = true;
  int stateDuringLogout = -1;
  std::atomic<int> notified{0};
};
