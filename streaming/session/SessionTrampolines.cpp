/*
 * Receives the service's session callbacks as plain functions and passes each to the matching
 * virtual handler of the Session found through the user data. Two of them also change session
 * state: logging out sets the mark that IsLoggedIn reads, and a main-thread notification sets the
 * flag that EventsPending reports. Those writes go through SessionTrampolines, which Session has
 * as a friend.
 */
#include "streaming/session/SessionTrampolines.h"

#include "platform/streaming/StreamingService.h"
#include "streaming/session/Session.h"

namespace Spotify {

namespace {

// Only the user data is read, which does not change while the session lives,
// so the service's own threads (music delivery, end of track) may call too.
Session& SessionOf(StreamingService* service, StreamingSession* handle) {
  // Create stored the pointer as a Session*, so the cast must name Session and not a subclass; the
  // virtual calls still reach the overrides.
  return *static_cast<Session*>(service->sessionUserdata(handle));
}

// The handler must compare the error with kOk, since the call alone does not mean that the login
// succeeded.
void LoggedIn(StreamingService* service, StreamingSession* handle, int error) {
  SessionOf(service, handle).OnLoggedIn(error);
}
void LoggedOut(StreamingService* service, StreamingSession* handle) {
  Session& session = SessionOf(service, handle);
  // Marked before the handler, so IsLoggedIn is already false inside OnLoggedOut.
  SessionTrampolines::MarkLoggedOut(session);
  session.OnLoggedOut();
}
void MetadataUpdated(StreamingService* service, StreamingSession* handle) {
  SessionOf(service, handle).OnMetadataUpdated();
}
void ConnectionError(StreamingService* service, StreamingSession* handle, int error) {
  SessionOf(service, handle).OnConnectionError(error);
}
void MessageToUser(StreamingService* service, StreamingSession* handle, const char* message) {
  SessionOf(service, handle).OnMessageToUser(message);
}
void NotifyMainThread(StreamingService* service, StreamingSession* handle) {
  Session& session = SessionOf(service, handle);
  session.OnNotifyMainThread();
  // Set after the handler, so if an event pass clears the flag while the handler runs, one more
  // pass is still asked for.
  SessionTrampolines::MarkEventsPending(session);
}
// The handler's result goes back unchanged as the number of frames taken; 0 of 2048 means that all
// of them are still to be played.
int MusicDelivery(StreamingService* service, StreamingSession* handle, const StreamingAudioFormat* format,
                  const void* frames, int frameCount) {
  return SessionOf(service, handle).OnMusicDelivery(format, frames, frameCount);
}
void PlayTokenLost(StreamingService* service, StreamingSession* handle) {
  SessionOf(service, handle).OnPlayTokenLost();
}
void LogMessage(StreamingService* service, StreamingSession* handle, const char* data) {
  SessionOf(service, handle).OnLogMessage(data);
}
void EndOfTrack(StreamingService* service, StreamingSession* handle) {
  SessionOf(service, handle).OnEndOfTrack();
}
void StreamingError(StreamingService* service, StreamingSession* handle, int error) {
  SessionOf(service, handle).OnStreamingError(error);
}
void UserinfoUpdated(StreamingService* service, StreamingSession* handle) {
  SessionOf(service, handle).OnUserinfoUpdated();
}
void StartPlayback(StreamingService* service, StreamingSession* handle) {
  SessionOf(service, handle).OnStartPlayback();
}
void StopPlayback(StreamingService* service, StreamingSession* handle) {
  SessionOf(service, handle).OnStopPlayback();
}
// The handler is expected to fill in stats; the base one leaves it as it came.
void GetAudioBufferStats(StreamingService* service, StreamingSession* handle, StreamingBufferStats* stats) {
  SessionOf(service, handle).OnGetAudioBufferStats(stats);
}

}  // namespace

// Filled by position, so the order must match the fields of the struct. LoggedIn, ConnectionError
// and StreamingError share one signature, and swapping them would still compile.
const StreamingSessionCallbacks SessionTrampolines::kTable = {
    LoggedIn,         LoggedOut,       MetadataUpdated, ConnectionError, MessageToUser,
    NotifyMainThread, MusicDelivery,   PlayTokenLost,   LogMessage,      EndOfTrack,
    StreamingError,   UserinfoUpdated, StartPlayback,   StopPlayback,    GetAudioBufferStats,
};

void SessionTrampolines::MarkLoggedOut(Session& session) { session.loggedOut_ = true; }
void SessionTrampolines::MarkEventsPending(Session& session) { session.eventsPending_ = true; }

}  // namespace Spotify
