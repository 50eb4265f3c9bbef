/*
 * Holds the answers that need more than a constant: those that fill an output parameter, each
 * checked for null first, and the log line told once.
 */
#include "platform/streaming/NoStreamingService.h"

#include "platform/log/Log.h"

int NoStreamingService::sessionCreate(const StreamingSessionConfig&, StreamingSession** session) {
  // Cleared so that a caller testing the pointer instead of the code sees no session either.
  if (session) *session = nullptr;
  // Every try of the program meets the same absence; one line says it.
  if (!told_.exchange(true)) Log::message(QStringLiteral("Spotify: no streaming service in this build"));
  return StreamingCode::kNoService;
}

void NoStreamingService::sessionProcessEvents(StreamingSession*, int* nextTimeoutMs) {
  // No callbacks are ever due, so the caller is told to come back in a second.
  if (nextTimeoutMs) *nextTimeoutMs = 1000;
}

int NoStreamingService::linkAsString(StreamingLink*, char* buffer, int size) {
  // An empty, terminated text, matching the length 0 answered; a size of 0 leaves the buffer
  // untouched.
  if (buffer && size > 0) buffer[0] = '\0';
  return 0;
}

const void* NoStreamingService::imageData(StreamingImage*, std::size_t* size) {
  if (size) *size = 0;
  return nullptr;
}

int NoStreamingService::containerFolderName(StreamingPlaylistContainer*, int, char* buffer, int size) {
  if (buffer && size > 0) buffer[0] = '\0';
  return 0;
}
