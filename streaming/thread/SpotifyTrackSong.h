#pragma once
// Streamed tracks as the player's songs: which tracks count (a track link, and
// playable in the user's country) and the song made of one.

#include "core/TSong.h"
#include "platform/streaming/StreamingHandles.h"

// The category and sub-library of every streamed song.
inline constexpr const char* kSpotifyCategory = "Spotify";

// Null when the track is null, its link is no track link or it is not
// available; otherwise the song, its file name the link's text.
TSongPtr PlayableTrackToSong(StreamingService& service, StreamingSession* session, StreamingTrack* track);

// The song of a track whose link is known: texts from UTF-8, duration in whole
// seconds, rating = popularity / 20.
TSongPtr TrackToSong(StreamingService& service, StreamingTrack* track, StreamingLink* link);
