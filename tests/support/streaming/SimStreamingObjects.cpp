// The simulated service's objects: links, tracks and their metadata, images,
// searches, top lists, the playlist container and playlists.

#include <QString>
#include <algorithm>
#include <cstring>

#include "tests/support/streaming/SimHandles.h"
#include "tests/support/streaming/SimStreamingService.h"

namespace {

// Shared by linkAsString and linkCreateFromString, so the id "abc" travels as "sim:track:abc" and
// is looked up again by what follows the prefix.
const QByteArray kLinkPrefix = "sim:track:";

// Bytes no picture decoder takes for a cover.
const QByteArray kUnknownCover = "NOT-A-PICTURE-0123456789";

// Deletes a handle only after finding it in its list of live handles, and takes it out first so
// the list keeps no dangling pointer. The release methods call it with mutex_ held, which also
// guards the lists.
template <typename Handle>
bool Forget(std::vector<Handle*>& live, Handle* handle) {
  const auto found = std::find(live.begin(), live.end(), handle);
  if (found == live.end()) return false;
  live.erase(found);
  delete handle;
  return true;
}

}  // namespace

StreamingLink* SimStreamingService::linkCreateFromTrack(StreamingTrack* track, int) {
  std::lock_guard lock(mutex_);
  Count("linkCreateFromTrack");
  if (!track) return nullptr;
  // The reference count starts at its default of 1, which belongs to the caller and is given back
  // through linkRelease. The track's own count is left alone.
  auto* link = new StreamingLink{track};
  links_.push_back(link);
  return link;
}

StreamingLink* SimStreamingService::linkCreateFromString(const char* text) {
  std::lock_guard lock(mutex_);
  Count("linkCreateFromString");
  // A null text is treated as empty; it lacks the prefix and so gives no link.
  const QByteArray link(text ? text : "");
  if (!link.startsWith(kLinkPrefix)) return nullptr;
  // The index found in the catalogue is used directly on tracks_, so both must keep the same order
  // and length.
  const int index = catalogue_.TrackIndexOf(link.mid(kLinkPrefix.size()));
  if (index < 0) return nullptr;
  auto* made = new StreamingLink{tracks_[static_cast<std::size_t>(index)].get()};
  links_.push_back(made);
  return made;
}

int SimStreamingService::linkType(StreamingLink* link) {
  std::lock_guard lock(mutex_);
  Count("linkType");
  return link ? StreamingCode::kLinkTypeTrack : 0;
}

// The returned track is borrowed: no reference is added for the caller, unlike with the create
// methods, whose result carries one.
StreamingTrack* SimStreamingService::linkAsTrack(StreamingLink* link) {
  std::lock_guard lock(mutex_);
  Count("linkAsTrack");
  if (!link) return nullptr;
  // The track's metadata arrives with a later process-events call.
  if (!link->track->loaded) link->track->loadRequested = true;
  return link->track;
}

int SimStreamingService::linkAsString(StreamingLink* link, char* buffer, int size) {
  std::lock_guard lock(mutex_);
  Count("linkAsString");
  const QByteArray text =
      link ? kLinkPrefix + catalogue_.tracks[static_cast<std::size_t>(link->track->catalogueIndex)].id
           : QByteArray();
  if (buffer && size > 0) {
    // One byte is kept for the terminator. With "sim:track:abc", 13 bytes long, and a size of 8,
    // the buffer gets "sim:tra" and a null byte.
    const int kept = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.constData(), static_cast<std::size_t>(kept));
    buffer[kept] = '\0';
  }
  // This is the full length even when the buffer was too small, so a caller can detect a cut text
  // by comparing it with the size passed in.
  return static_cast<int>(text.size());
}

void SimStreamingService::linkRelease(StreamingLink* link) {
  std::lock_guard lock(mutex_);
  Count("linkRelease");
  // The null test comes first because the decrement already reads the link. Reaching zero ends the
  // link at once, so the pointer must not be used after the last release.
  if (link && --link->refs == 0) Forget(links_, link);
}

void SimStreamingService::trackAddRef(StreamingTrack* track) {
  std::lock_guard lock(mutex_);
  Count("trackAddRef");
  if (!track) return;
  track->refs++;
  // A track someone holds gets its metadata with a later process-events call.
  if (!track->loaded) track->loadRequested = true;
}

void SimStreamingService::trackRelease(StreamingTrack* track) {
  std::lock_guard lock(mutex_);
  Count("trackRelease");
  // Reaching zero deletes nothing here: tracks_ owns the object, and links, searches and top lists
  // may still point to it.
  if (track) track->refs--;
}

bool SimStreamingService::trackIsLoaded(StreamingTrack* track) {
  std::lock_guard lock(mutex_);
  Count("trackIsLoaded");
  if (!track) return false;
  // Asking is enough to request loading, so a caller that just polls this method need not take a
  // reference first.
  if (!track->loaded) track->loadRequested = true;
  return track->loaded;
}

const char* SimStreamingService::trackName(StreamingTrack* track) {
  std::lock_guard lock(mutex_);
  Count("trackName");
  if (!track || !track->loaded) return "";
  // The pointer leads into the catalogue's own bytes, not a copy, so the caller must not free it.
  // Before loading, the result is an empty text and not null.
  return catalogue_.tracks[static_cast<std::size_t>(track->catalogueIndex)].title.constData();
}

int SimStreamingService::trackDuration(StreamingTrack* track) {
  std::lock_guard lock(mutex_);
  Count("trackDuration");
  if (!track || !track->loaded) return 0;
  return catalogue_.tracks[static_cast<std::size_t>(track->catalogueIndex)].durationMs;
}

int SimStreamingService::trackNumArtists(StreamingTrack* track) {
  std::lock_guard lock(mutex_);
  Count("trackNumArtists");
  // A loaded track has exactly one artist, which is why trackArtist accepts index 0 alone.
  return track && track->loaded ? 1 : 0;
}

StreamingArtist* SimStreamingService::trackArtist(StreamingTrack* track, int index) {
  std::lock_guard lock(mutex_);
  Count("trackArtist");
  return track && track->loaded && index == 0 ? track->artist : nullptr;
}

StreamingAlbum* SimStreamingService::trackAlbum(StreamingTrack* track) {
  std::lock_guard lock(mutex_);
  Count("trackAlbum");
  return track && track->loaded ? track->album : nullptr;
}

int SimStreamingService::trackIndex(StreamingTrack* track) {
  std::lock_guard lock(mutex_);
  Count("trackIndex");
  if (!track || !track->loaded) return 0;
  return catalogue_.tracks[static_cast<std::size_t>(track->catalogueIndex)].index;
}

int SimStreamingService::trackPopularity(StreamingTrack* track) {
  std::lock_guard lock(mutex_);
  Count("trackPopularity");
  if (!track || !track->loaded) return 0;
  return catalogue_.tracks[static_cast<std::size_t>(track->catalogueIndex)].popularity;
}

int SimStreamingService::trackAvailability(StreamingSession* session, StreamingTrack* track) {
  std::lock_guard lock(mutex_);
  Count("trackAvailability");
  // Zero stands for a track that is not loaded yet as well as for one marked unavailable;
  // trackIsLoaded tells the two apart.
  if (!session || !track || !track->loaded) return 0;
  return catalogue_.tracks[static_cast<std::size_t>(track->catalogueIndex)].available
             ? StreamingCode::kTrackAvailable
             : 0;
}

void SimStreamingService::artistAddRef(StreamingArtist* artist) {
  std::lock_guard lock(mutex_);
  Count("artistAddRef");
  if (artist) artist->refs++;
}

void SimStreamingService::artistRelease(StreamingArtist* artist) {
  std::lock_guard lock(mutex_);
  Count("artistRelease");
  if (artist) artist->refs--;
}

const char* SimStreamingService::artistName(StreamingArtist* artist) {
  std::lock_guard lock(mutex_);
  Count("artistName");
  return artist ? artist->name.constData() : "";
}

void SimStreamingService::albumAddRef(StreamingAlbum* album) {
  std::lock_guard lock(mutex_);
  Count("albumAddRef");
  if (album) album->refs++;
}

void SimStreamingService::albumRelease(StreamingAlbum* album) {
  std::lock_guard lock(mutex_);
  Count("albumRelease");
  if (album) album->refs--;
}

bool SimStreamingService::albumIsLoaded(StreamingAlbum* album) {
  std::lock_guard lock(mutex_);
  Count("albumIsLoaded");
  // Albums have no loading step of their own: they count as loaded from the start unless the
  // service is simulated as unreachable.
  return album && !faults_.unreachable;
}

const char* SimStreamingService::albumName(StreamingAlbum* album) {
  std::lock_guard lock(mutex_);
  Count("albumName");
  return album ? album->name.constData() : "";
}

int SimStreamingService::albumYear(StreamingAlbum* album) {
  std::lock_guard lock(mutex_);
  Count("albumYear");
  return album ? album->year : 0;
}

const std::uint8_t* SimStreamingService::albumCover(StreamingAlbum* album, int) {
  std::lock_guard lock(mutex_);
  Count("albumCover");
  // An album without cover bytes reports no image id. Otherwise the pointer leads into the album
  // itself, and the requested size plays no part.
  return album && !album->cover.isEmpty() ? album->imageId.data() : nullptr;
}

StreamingImage* SimStreamingService::imageCreate(StreamingSession* session, const std::uint8_t* imageId) {
  std::lock_guard lock(mutex_);
  Count("imageCreate");
  if (!session || !imageId) return nullptr;
  // Finds the album whose id has the same bytes as the one given. The whole id array is compared,
  // so the pointer must lead to that many readable bytes, as one from albumCover does.
  const auto album = std::find_if(albums_.begin(), albums_.end(), [&](const auto& a) {
    return std::memcmp(a->imageId.data(), imageId, a->imageId.size()) == 0;
  });
  if (album == albums_.end()) return nullptr;
  auto* image = new StreamingImage;
  image->album = album->get();
  // The fault swaps only the bytes: the image is still created and can be reported as loaded, so
  // the failure first shows when the caller decodes it.
  image->data = faults_.unknownCoverFormat ? kUnknownCover : (*album)->cover;
  images_.push_back(image);
  return image;
}

void SimStreamingService::imageRelease(StreamingImage* image) {
  std::lock_guard lock(mutex_);
  Count("imageRelease");
  if (image && --image->refs == 0) Forget(images_, image);
}

bool SimStreamingService::imageIsLoaded(StreamingImage* image) {
  std::lock_guard lock(mutex_);
  Count("imageIsLoaded");
  return image && image->loaded;
}

// The size pointer must not be null. It is set to zero before the checks, so a missing or unloaded
// image gives null together with a size of 0.
const void* SimStreamingService::imageData(StreamingImage* image, std::size_t* size) {
  std::lock_guard lock(mutex_);
  Count("imageData");
  *size = 0;
  if (!image || !image->loaded) return nullptr;
  *size = static_cast<std::size_t>(image->data.size());
  return image->data.constData();
}

// Takes no lock itself; the search job calls it with mutex_ held. Results come in catalogue order.
std::vector<StreamingTrack*> SimStreamingService::Matches(const QByteArray& query) const {
  const QString text = QString::fromUtf8(query);
  std::vector<StreamingTrack*> found;
  for (std::size_t i = 0; i < catalogue_.tracks.size(); ++i) {
    const SimTrackEntry& entry = catalogue_.tracks[i];
    for (const QByteArray* field : {&entry.title, &entry.artist, &entry.album}) {
      // Decoding to QString first makes the case-insensitive match work for letters beyond ASCII
      // too.
      if (QString::fromUtf8(*field).contains(text, Qt::CaseInsensitive)) {
        found.push_back(tracks_[i].get());
        // Stops at the first matching field, so a track whose title and album both match is listed
        // once.
        break;
      }
    }
  }
  return found;
}

StreamingSearch* SimStreamingService::searchCreate(StreamingSession* session, const char* query,
                                                   int trackOffset, int trackCount, int, int, int, int, int,
                                                   int, int, StreamingSearchComplete complete,
                                                   void* userdata) {
  std::lock_guard lock(mutex_);
  Count("searchCreate");
  if (!session) return nullptr;
  auto* search = new StreamingSearch;
  searches_.push_back(search);
  // The handle is returned but no job is scheduled, so the search stays incomplete and its
  // callback is not called.
  if (faults_.unreachable) return search;
  const QByteArray text(query ? query : "");
  // The job captures a copy of the query, since the caller's buffer may be gone by the time it
  // runs.
  Schedule(session, searchDelayCalls_, [this, search, text, trackOffset, trackCount, complete, userdata] {
    {
      std::lock_guard lock(mutex_);
      if (faults_.searchError) {
        search->error = StreamingCode::kOtherPermanent;
      } else {
        const std::vector<StreamingTrack*> all = Matches(text);
        // Picks one page of the matches: with 25 matches, offset 20 and count 10, it takes indexes
        // 20 to 24, five tracks. A negative offset starts at 0, and a count of zero or less takes
        // none.
        for (std::size_t i = static_cast<std::size_t>(std::max(0, trackOffset));
             i < all.size() && static_cast<int>(search->tracks.size()) < trackCount; ++i) {
          // Tracks found by a search are loaded at once, so the completion callback can read their
          // metadata straight away.
          all[i]->loaded = true;
          search->tracks.push_back(all[i]);
        }
      }
      search->complete = true;
    }
    // Called after the locked block ends, because the callback may read results through methods
    // that lock mutex_ themselves.
    if (complete) complete(search, userdata);
  });
  return search;
}

int SimStreamingService::searchError(StreamingSearch* search) {
  std::lock_guard lock(mutex_);
  Count("searchError");
  if (!search) return StreamingCode::kInvalidArgument;
  // Until the job has run the answer is the loading code, which keeps a search still under way
  // distinct from one that finished without error.
  return search->complete ? search->error : StreamingCode::kIsLoading;
}

int SimStreamingService::searchNumTracks(StreamingSearch* search) {
  std::lock_guard lock(mutex_);
  Count("searchNumTracks");
  // Counts the tracks in the requested page, not all matches in the catalogue. It is also 0 after
  // an error, so searchError must be asked to tell an empty result from a failed one.
  return search ? static_cast<int>(search->tracks.size()) : 0;
}

StreamingTrack* SimStreamingService::searchTrack(StreamingSearch* search, int index) {
  std::lock_guard lock(mutex_);
  Count("searchTrack");
  if (!search || index < 0 || index >= static_cast<int>(search->tracks.size())) return nullptr;
  return search->tracks[static_cast<std::size_t>(index)];
}

void SimStreamingService::searchRelease(StreamingSearch* search) {
  std::lock_guard lock(mutex_);
  Count("searchRelease");
  if (search && --search->refs == 0) Forget(searches_, search);
}

StreamingTopList* SimStreamingService::topListCreate(StreamingSession* session, int type, int region,
                                                     const char*, StreamingTopListComplete complete,
                                                     void* userdata) {
  std::lock_guard lock(mutex_);
  Count("topListCreate");
  if (!session) return nullptr;
  auto* topList = new StreamingTopList;
  topLists_.push_back(topList);
  if (faults_.unreachable) return topList;
  Schedule(session, searchDelayCalls_, [this, topList, type, region, complete, userdata] {
    {
      std::lock_guard lock(mutex_);
      if (faults_.topListError) {
        topList->error = StreamingCode::kOtherPermanent;
      } else if (type == StreamingCode::kTopListTracks) {
        for (const SimTopList& list : catalogue_.topLists) {
          // The loop goes on after a match, so several catalogue lists for one region are joined
          // in catalogue order.
          if (list.region != region) continue;
          for (const QByteArray& id : list.trackIds) {
            const int index = catalogue_.TrackIndexOf(id);
            // Ids the catalogue does not know are left out: "a,x,b" with x unknown gives two
            // tracks, with b at index 1.
            if (index < 0) continue;
            StreamingTrack* track = tracks_[static_cast<std::size_t>(index)].get();
            track->loaded = true;
            topList->tracks.push_back(track);
          }
        }
      }
      topList->complete = true;
    }
    // As with searches, the callback runs outside the lock and after the completion flag is set,
    // so topListError already gives the final result.
    if (complete) complete(topList, userdata);
  });
  return topList;
}

int SimStreamingService::topListError(StreamingTopList* topList) {
  std::lock_guard lock(mutex_);
  Count("topListError");
  if (!topList) return StreamingCode::kInvalidArgument;
  return topList->complete ? topList->error : StreamingCode::kIsLoading;
}

int SimStreamingService::topListNumTracks(StreamingTopList* topList) {
  std::lock_guard lock(mutex_);
  Count("topListNumTracks");
  return topList ? static_cast<int>(topList->tracks.size()) : 0;
}

StreamingTrack* SimStreamingService::topListTrack(StreamingTopList* topList, int index) {
  std::lock_guard lock(mutex_);
  Count("topListTrack");
  // Also covers a list still loading: it holds no tracks yet, so each index is out of range and
  // gives null.
  if (!topList || index < 0 || index >= static_cast<int>(topList->tracks.size())) return nullptr;
  return topList->tracks[static_cast<std::size_t>(index)];
}

void SimStreamingService::topListRelease(StreamingTopList* topList) {
  std::lock_guard lock(mutex_);
  Count("topListRelease");
  // Ends only the list object; the tracks it pointed to stay with tracks_ and remain usable.
  if (topList && --topList->refs == 0) Forget(topLists_, topList);
}
