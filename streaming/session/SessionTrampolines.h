#pragma once
// The service's session callbacks: each finds the Spotify::Session through
// the session's user data, which the service holds before its session
// exists, so a callback during creation reaches the object.

#include "platform/streaming/StreamingHandles.h"

namespace Spotify {

class Session;

struct SessionTrampolines {
  static const StreamingSessionCallbacks kTable;
  static void MarkLoggedOut(Session& session);
  static void MarkEventsPending(Session& session);
};

}  // namespace Spotify
