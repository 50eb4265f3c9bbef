/*
 * Turns the service's track handles into songs. PlayableTrackToSong makes a link for the track,
 * decides by it and by the availability whether the track counts, and releases it again;
 * TrackToSong only reads the link it is given, which stays the caller's.
 */
#include "streaming/thread/SpotifyTrackSong.h"

#include "platform/streaming/StreamingService.h"

namespace {

// The service's link texts fit in this, with their NUL.
constexpr int kSongLinkBytes = 256;
// Integer division: a popularity of 59 gives 2 and 100 gives 5.
constexpr int kPopularityPerStar = 20;

// A null text becomes an empty string.
QString utf8(const char* text) { return QString::fromUtf8(text ? text : ""); }

}  // namespace

TSongPtr PlayableTrackToSong(StreamingService& service, StreamingSession* session, StreamingTrack* track) {
  if (!track) return nullptr;
  StreamingLink* link = service.linkCreateFromTrack(track, 0);
  if (!link) return nullptr;
  TSongPtr song;
  if (service.linkType(link) == StreamingCode::kLinkTypeTrack &&
      service.trackAvailability(session, track) == StreamingCode::kTrackAvailable)
    song = TrackToSong(service, track, link);
  service.linkRelease(link);
  return song;
}

TSongPtr TrackToSong(StreamingService& service, StreamingTrack* track, StreamingLink* link) {
  char linkText[kSongLinkBytes] = {};
  service.linkAsString(link, linkText, kSongLinkBytes);
  StreamingAlbum* album = service.trackAlbum(track);
  const QString artist =
      service.trackNumArtists(track) > 0 ? utf8(service.artistName(service.trackArtist(track, 0))) : QString();
  // The duration is divided by 1000 and the rest dropped, so 215999 gives 215. The link's text is
  // the file name by which the song is later loaded again.
  auto song = std::make_shared<TSong>(utf8(service.trackName(track)), artist, utf8(service.albumName(album)),
                                      utf8(linkText), QString(), QString::number(service.albumYear(album)),
                                      QString::number(service.trackIndex(track)),
                                      QString::fromLatin1(kSpotifyCategory), service.trackDuration(track) / 1000,
                                      service.trackPopularity(track) / kPopularityPerStar);
  return song;
}
