/*
 * Finds the picture a song shows, renders it into a square of the asked size and keeps the
 * rendering. GetCover first tries findKnown; on a miss CreateCover picks a source with findSource,
 * paints it with drawSource and hands the result to store, which drops old renderings to stay
 * within the byte budget. Renderings live in entries_ by order of use, and the hashes in
 * sizeCaches_ hold iterators into that list, so an entry has to leave both together. songSources_
 * and coverlessFiles_ remember what was found per song, apart from the renderings.
 */
#include "library/TCoverHandler.h"

#include <QFile>
#include <QPainter>
#include <exception>
#include <iterator>

#include "core/CappedImage.h"
#include "core/CompanionFiles.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "library/EmbeddedCover.h"
#include "library/StreamingCoverSource.h"
#include "platform/files/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/log/LogSwitches.h"
#include "platform/log/LogWatches.h"

namespace {
const QString kNoCoverFile = QStringLiteral("/no-cover-art-300x300.png");
const QString kStreamingLogoFile = QStringLiteral("/Spotify-Logo.png");
// As an answer of GetCoverThumbnail this means "no picture", just like an empty path; it must not
// reach loadPicture as a file name.
const QString kNoCover = QStringLiteral("0");
// Keys of pictures that belong to one song rather than to a file; a picture
// file's key is its absolute path, which never starts like these.
const QString kEmbeddedKey = QStringLiteral("embedded:");
const QString kStreamingKey = QStringLiteral("streaming:");

QString exceptionText(const std::exception& e) { return QString::fromLocal8Bit(e.what()); }

// A picture from a file of the music folders, which may hold anything: only
// regular files are read, within the picture files' size and pixel caps.
QImage loadPicture(const QString& path, const char* format = nullptr) {
  return ReadCappedImageFile(path, format);
}

// A new QImage has undefined pixels, so the fill is needed: a picture with transparent parts, or
// none at all, would otherwise show garbage. At 4 bytes a pixel a square of 100 takes 40,000
// bytes, the figure store counts against the budget.
QImage blankSquare(int size) {
  QImage bitmap(size, size, QImage::Format_ARGB32_Premultiplied);
  bitmap.fill(Qt::transparent);
  return bitmap;
}
}  // namespace

TCoverHandler::TCoverHandler(qint64 budgetBytes) : budgetBytes_(budgetBytes) {}

TCoverHandler::~TCoverHandler() = default;

void TCoverHandler::Lock() { lock_.lock(); }

void TCoverHandler::Unlock() { lock_.unlock(); }

QString TCoverHandler::NoCoverPath() { return APPDIR + kNoCoverFile; }

QString TCoverHandler::StreamingLogoPath() { return APPDIR + kStreamingLogoFile; }

// Looks with find instead of GetSizeCache, so asking for the count of an unused size adds no cache
// for it.
int TCoverHandler::CachedCount(int size) const {
  const auto found = sizeCaches_.find(size);
  return found == sizeCaches_.end() ? 0 : static_cast<int>(found->second.size());
}

// ---------------------------------------------------------------------------
// Look-ups

TCoverHandler::SizeCache& TCoverHandler::GetSizeCache(int size) {
  auto found = sizeCaches_.find(size);
  if (found == sizeCaches_.end()) {
    Log::message(QStringLiteral("CoverHandler: Adding cache for size=<%1>").arg(size));
    found = sizeCaches_.emplace(size, SizeCache()).first;
    // Published after the emplace, so the count includes the size just added.
    Log::watch(QStringLiteral("CoverCacheSizes"), SizeCacheCount());
  }
  return found->second;
}

// A null song, a size of zero or less and an exception all give a null image, so callers have to
// test the result before drawing it.
QImage TCoverHandler::GetCover(const TSongPtr& song, int size) {
  if (!song || size <= 0) return {};
  try {
    QImage cover;
    if (findKnown(song, size, cover)) return cover;
    return CreateCover(song, size);
  } catch (const std::exception& e) {
    Log::message(QStringLiteral("CoverHandler: Exception getting song cover. Error=") + exceptionText(e));
    return {};
  }
}

bool TCoverHandler::GetKnownCover(const TSongPtr& song, int size, QImage& cover) {
  if (!song || size <= 0) return false;
  try {
    return findKnown(song, size, cover);
  } catch (const std::exception& e) {
    Log::message(QStringLiteral("CoverHandler: Exception getting song cover. Error=") + exceptionText(e));
    return false;
  }
}

// Two things must be known: the song's key, and a rendering under that key at this size. A song
// rendered at 100 and asked for at 200 misses here, but CreateCover then starts from the
// remembered key. Even a miss leaves an empty cache for the size behind.
bool TCoverHandler::findKnown(const TSongPtr& song, int size, QImage& cover) {
  SizeCache& cache = GetSizeCache(size);
  const QString known = knownSource(*song, song->GetFileName());
  if (known.isEmpty()) return false;
  const auto entry = cache.constFind(known);
  if (entry == cache.cend()) return false;
  touch(*entry);
  // Another song object of the same file may have rendered it (a
  // refiled library, a playlist's copy): this one has a cover too.
  if (known != NoCoverPath() && known != StreamingLogoPath()) song->CoverCached = true;
  cover = (*entry)->image;
  return true;
}

// Expects that findKnown has just missed. A song known to show a fallback goes straight to it; for
// the others findSource gets the remembered key, or "" for a song not met before.
QImage TCoverHandler::CreateCover(const TSongPtr& song, int size) {
  const QString fileName = song->GetFileName();
  const QString known = knownSource(*song, fileName);
  QImage result;
  if (known == NoCoverPath()) {
    result = GetNoCover(size);
  } else if (known == StreamingLogoPath()) {
    result = GetSpotifyCover(size);
  } else {
    const CoverSource source = findSource(song, size, known);
    // An empty key means no picture was found. The finding is remembered in one of two places, by
    // path for a streamed song and by hashes for a file, and knownSource turns either back into
    // the path of a fallback.
    if (source.key.isEmpty()) {
      if (song->IsSpotify()) {
        songSources_.insert(fileName, StreamingLogoPath());
        result = GetSpotifyCover(size);
      } else {
        coverlessFiles_.insert(fileNameKey(*song));
        result = GetNoCover(size);
      }
    } else {
      song->CoverCached = true;
      // The songs of an album share the picture another of them rendered,
      // and the text of its key.
      const SizeCache& cache = GetSizeCache(size);
      const auto entry = cache.constFind(source.key);
      if (entry != cache.cend()) {
        songSources_.insert(fileName, (*entry)->key);
        touch(*entry);
        result = (*entry)->image;
      } else {
        songSources_.insert(fileName, source.key);
        QImage bitmap = blankSquare(size);
        {
          QPainter surface(&bitmap);
          SetGraphicsQuality(surface);
          drawSource(source, size, surface, fileName);
        }
        result = store(size, source.key, bitmap);
      }
    }
  }
  publishCount(size);
  return result;
}

// ---------------------------------------------------------------------------
// Drawing

QImage TCoverHandler::DrawCover(const TSongPtr& song, int size, QPainter& surface, QImage& bitmap) {
  // Passes no known key, so the source is searched for at each call, and the result is not put in
  // the cache. Only the stamped logo may come from there or be added to it.
  if (!song || size <= 0) return {};
  const CoverSource source = findSource(song, size, QString());
  if (source.key.isEmpty()) return {};
  drawSource(source, size, surface, song->GetFileName());
  // A deep copy, because surface is still open on bitmap and whatever the caller paints next must
  // not show in the returned picture.
  return bitmap.copy();
}

// Tries in order the remembered picture file, the streamed or embedded picture, and the thumbnail
// path. An empty key in the result means none of them gave a picture; an exception is logged and
// ends the search with what was set so far.
TCoverHandler::CoverSource TCoverHandler::findSource(const TSongPtr& song, int size, const QString& known) {
  CoverSource source;
  const QString fileName = song->GetFileName();
  try {
    // A picture file found before is used again without another search,
    // unless it has gone meanwhile.
    if (!known.isEmpty() && !known.startsWith(kEmbeddedKey) && !known.startsWith(kStreamingKey) &&
        RegularFile::IsRegular(known)) {
      source.key = known;
      return source;
    }
    // The option for embedded pictures does not count for streamed songs: they ask their source
    // either way.
    if (song->IsSpotify() || embeddedShown()) source.picture = GetEmbeddedCoverImage(song, size);
    if (!source.picture.isNull()) {
      source.stampLogo = song->IsSpotify();
      // The file name makes the key the song's own, as in "embedded:/music/a.mp3". Two songs with
      // the same embedded picture therefore keep two entries, while songs that answer the same
      // thumbnail path share one.
      source.key = (song->IsSpotify() ? kStreamingKey : kEmbeddedKey) + fileName;
      return source;
    }
    const QString path = song->GetCoverThumbnail();
    if (path == kNoCover || path.isEmpty()) {
      if (Log::debugEnabled()) {
        Log::message(QStringLiteral("INFO: No cover found! Path=<%1>, size=<%2>").arg(fileName).arg(size));
      }
      return source;
    }
    source.key = path;
  } catch (const std::exception& e) {
    Log::message(QStringLiteral("ERROR: Unable to get cached cover! Path=<%1>. E=").arg(fileName) +
                 exceptionText(e));
  }
  return source;
}

void TCoverHandler::drawSource(const CoverSource& source, int size, QPainter& surface,
                               const QString& fileName) {
  const QRect square(0, 0, size, size);
  try {
    if (!source.picture.isNull()) {
      // The picture is stretched to the square whatever its proportions: 600 x 400 drawn at 200
      // becomes 200 x 200.
      surface.drawImage(square, source.picture);
      if (source.stampLogo) {
        const QImage logo = GetSpotifyCover(kStreamingLogoSize);
        // Puts the logo in the lower left corner: at size 200 its top is at 200 - 40 = 160. Below
        // size 40 the top turns negative and the upper part of the logo is cut off, at size 30 by
        // 10 pixels.
        if (!logo.isNull()) surface.drawImage(QPoint(0, size - kStreamingLogoSize), logo);
      }
      return;
    }
    // A thumbnail that is no picture draws as a blank square, and stays one.
    const QImage thumbnail = loadPicture(source.key);
    if (!thumbnail.isNull()) surface.drawImage(square, thumbnail);
  } catch (const std::exception& e) {
    Log::message(QStringLiteral("ERROR: Unable to get cached cover! Path=<%1>. E=").arg(fileName) +
                 exceptionText(e));
  }
}

// The size serves the log text only; the picture comes back as its source delivers it and
// drawSource does the scaling. With no streaming source set, a streamed song counts as not found.
QImage TCoverHandler::GetEmbeddedCoverImage(const TSongPtr& song, int size) {
  QImage picture;
  try {
    bool found = false;
    if (song->IsSpotify()) {
      found = streaming_ && streaming_->LoadCover(*song, picture);
    } else {
      found = GetEmbeddedCover(song.get(), picture);
    }
    // The source may have touched picture before answering false. Callers judge by isNull alone,
    // so it is reset.
    if (!found) picture = QImage();
    if (!found && !song->IsSpotify() && Log::debugEnabled()) {
      Log::message(QStringLiteral("INFO: Embedded cover not found! Path=<%1>, size=<%2>")
                       .arg(song->GetFileName())
                       .arg(size));
    }
  } catch (const std::exception& e) {
    Log::message(
        QStringLiteral("ERROR: Unable to get embedded cover! Path=<%1>. E=").arg(song->GetFileName()) +
        exceptionText(e));
    picture = QImage();
  }
  return picture;
}

QImage TCoverHandler::GetNoCover(int size) {
  return GetFallback(size, NoCoverPath(), QStringLiteral("CoverHandler: Exception loading noCover. Error="));
}

QImage TCoverHandler::GetSpotifyCover(int size) {
  return GetFallback(size, StreamingLogoPath(),
                     QStringLiteral("CoverHandler: Exception loading spotifyCover. Error="));
}

// The path is the cache key as well as the file to load, so all songs with the same fallback share
// one entry per size. The blank square drawn for a missing file is stored too, which spares
// another try at the file while that entry lasts.
QImage TCoverHandler::GetFallback(int size, const QString& path, const QString& errorText) {
  QImage result;
  try {
    const SizeCache& cache = GetSizeCache(size);
    const auto entry = cache.constFind(path);
    if (entry != cache.cend()) {
      touch(*entry);
      return (*entry)->image;
    }
    // A missing fallback picture gives a blank square: nothing to report.
    QImage bitmap = blankSquare(size);
    {
      QPainter surface(&bitmap);
      SetGraphicsQuality(surface);
      const QImage picture = loadPicture(path);
      if (!picture.isNull()) surface.drawImage(QRect(0, 0, size, size), picture);
    }
    result = store(size, path, bitmap);
  } catch (const std::exception& e) {
    Log::message(errorText + exceptionText(e));
  }
  publishCount(size);
  return result;
}

void TCoverHandler::SetGraphicsQuality(QPainter& surface) {
  // Speed everywhere except the scaling, which a guest sees on every cover.
  surface.setCompositionMode(QPainter::CompositionMode_SourceOver);
  surface.setRenderHint(QPainter::Antialiasing, false);
  // Without this hint drawImage scales by nearest neighbour, which leaves jagged edges on covers
  // that are shrunk or enlarged.
  surface.setRenderHint(QPainter::SmoothPixmapTransform, true);
  surface.setRenderHint(QPainter::TextAntialiasing, true);
}

QImage TCoverHandler::GetCoverAsBitmap(const TSongPtr& song) {
  if (!song) return {};
  try {
    // A streamed song's picture is the streaming thread's, answered from its store without a wait.
    if (song->IsSpotify()) return GetEmbeddedCoverImage(song, TSong::kThumbnailSize);
    // The same preference as in findSource: an embedded picture goes before the thumbnail file,
    // and a missing one falls through to it.
    if (embeddedShown()) {
      const QImage embedded = GetEmbeddedCoverImage(song, TSong::kThumbnailSize);
      if (!embedded.isNull()) return embedded;
    }
    const QString path = song->GetCoverThumbnail();
    if (path == kNoCover || path.isEmpty()) return {};
    return loadPicture(path, "JPG");
  } catch (const std::exception& e) {
    Log::message(QStringLiteral("ERROR: Unable to get cover as bmp! Path=<%1>. E=").arg(song->GetFileName()) +
                 exceptionText(e));
    return {};
  }
}

// ---------------------------------------------------------------------------
// Removal

void TCoverHandler::RemoveCover(const TSongPtr& song, int size) {
  // Drops one rendering but keeps the song's key in songSources_, so the next GetCover at this
  // size draws it again. Songs of the same album use the same entry and lose it with this one.
  if (!song) return;
  try {
    const auto known = songSources_.constFind(song->GetFileName());
    // A fallback is shared by every coverless song: it is no song's to remove.
    if (known == songSources_.cend() || *known == NoCoverPath() || *known == StreamingLogoPath()) return;
    // Uses find, since GetSizeCache would add a cache for a size that was never drawn.
    const auto cache = sizeCaches_.find(size);
    if (cache == sizeCaches_.end()) return;
    const auto entry = cache->second.constFind(*known);
    if (entry == cache->second.cend()) return;
    if ((*entry)->image.isNull()) {
      Log::message(
          QStringLiteral("CoverHandler: Hmmmm, cover found in cache, but is already deleted!. Song=<%1>")
              .arg(song->GetFileName()));
    }
    // Frees the list node, so entry must not be used after this line; the log below asks for the
    // count afresh.
    erase(*entry);
    Log::message(
        QStringLiteral("CoverHandler: Removed cover of size=<%1> from cache. Remaining in cache <%2>")
            .arg(size)
            .arg(CachedCount(size)));
    publishCount(size);
  } catch (const std::exception& e) {
    Log::message(QStringLiteral("CoverHandler: Exception removing cover. Error=<%1>").arg(exceptionText(e)));
  }
}

void TCoverHandler::DeleteSongCovers(const TSongPtr& song) {
  if (!song) return;
  const QString fileName = song->GetFileName();
  ++generation_;
  songSources_.remove(fileName);
  coverlessFiles_.remove(fileNameKey(*song));
  for (auto& [size, cache] : sizeCaches_) {
    bool removed = false;
    for (auto entry = cache.begin(); entry != cache.end();) {
      // The list iterator is copied first, because erasing from the hash moves entry on to the
      // next element. The method erase is not used here: it removes by key from the very hash
      // being walked, which could invalidate the loop's iterator.
      const EntryList::iterator item = *entry;
      if (isSongOwnSource(song, item->key)) {
        entry = cache.erase(entry);
        // The bytes have to be taken off before the list node that holds the figure is freed.
        cachedBytes_ -= item->bytes;
        entries_.erase(item);
        removed = true;
      } else {
        ++entry;
      }
    }
    if (removed) publishCount(size);
  }
  if (embeddedShown()) SetEmbeddedCover(song.get(), nullptr);
  for (const QString& path : {song->GetSongCover(), song->GetSongThumb()}) {
    const QString actual = FindCompanionFile(path);  // any case of the name
    if (!actual.isEmpty()) QFile::remove(actual);
  }
}

// Empty means "not worked out yet", which is not the same as "has no cover": a file found
// coverless answers the path of the fallback.
QString TCoverHandler::knownSource(const TSong& song, const QString& fileName) const {
  const auto known = songSources_.constFind(fileName);
  if (known != songSources_.cend()) return *known;
  return coverlessFiles_.contains(fileNameKey(song)) ? NoCoverPath() : QString();
}

TCoverHandler::FileNameKey TCoverHandler::fileNameKey(const TSong& song) {
  // Two fixed seeds, so the two hashes are independent; the keys live within one run only.
  constexpr size_t kFirstSeed = 0x2545f491;
  constexpr size_t kSecondSeed = 0x5bd1e995;
  return {song.FileNameHash(kFirstSeed), song.FileNameHash(kSecondSeed)};
}

void TCoverHandler::ForgetSongCovers(const QString& fileName) {
  const QString known = songSources_.take(fileName);
  // A song whose picture was worked out shows what it is found to show next.
  if (!known.isEmpty()) ++generation_;
  // A fallback picture is every coverless song's: only the song's own entries go.
  if (known.isEmpty() || known == NoCoverPath() || known == StreamingLogoPath()) return;
  // An album's picture has one entry per size for all its songs, so the others lose the rendering
  // too. Their remembered key stays, and their next GetCover draws it again.
  for (auto& [size, cache] : sizeCaches_) {
    const auto entry = cache.constFind(known);
    if (entry == cache.cend()) continue;
    erase(*entry);
    publishCount(size);
  }
}

// Decides what DeleteSongCovers drops from the cache. The path of an album or folder picture
// matches none of these names, so its renderings stay for the other songs.
bool TCoverHandler::isSongOwnSource(const TSongPtr& song, const QString& key) const {
  const QString fileName = song->GetFileName();
  if (key == kEmbeddedKey + fileName || key == kStreamingKey + fileName) return true;
  // Picture files are keyed by the path found, whose name may differ in case.
  for (const QString& own :
       {song->GetSongCover(), song->GetSongThumb(), song->GetLegacySongCover(), song->GetLegacySongThumb()}) {
    if (key.compare(own, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

void TCoverHandler::ClearCoverCache() {
  ++generation_;
  // From here until the caches are cleared below, their hashes hold iterators to freed nodes. That
  // does no harm as long as nothing looks a cover up in between, since clearing a hash does not
  // follow its values.
  entries_.clear();
  cachedBytes_ = 0;
  songSources_.clear();
  coverlessFiles_.clear();
  for (auto& [size, cache] : sizeCaches_) {
    cache.clear();
    publishCount(size);
  }
}

// ---------------------------------------------------------------------------
// The budget

QImage TCoverHandler::store(int size, const QString& key, const QImage& image) {
  // Puts the image at the front of entries_ and returns it even if it cannot be kept. The key and
  // image passed in must not be references into an entry, because making room may free that entry.
  // Callers publish the count for this size afterwards.
  SizeCache& cache = GetSizeCache(size);
  const auto existing = cache.constFind(key);
  // Without this the hash would point to the new entry only, and the old one would stay in the
  // list with its bytes counted until it came up for eviction.
  if (existing != cache.cend()) erase(*existing);
  const qint64 bytes = image.sizeInBytes();
  if (bytes > budgetBytes_) return image;  // handed out, never kept
  // With a budget of 100,000 and two covers of 40,000 kept, a third would make 120,000, so the one
  // at the back goes and the total ends at 80,000 again.
  while (cachedBytes_ + bytes > budgetBytes_ && !entries_.empty()) {
    // Read before the erase, which frees the entry. Another size is published at once, as the
    // caller reports only its own.
    const int evictedSize = entries_.back().size;
    erase(std::prev(entries_.end()));
    if (evictedSize != size) publishCount(evictedSize);
  }
  entries_.push_front(Entry{size, key, image, bytes});
  cache.insert(key, entries_.begin());
  cachedBytes_ += bytes;
  peakBytes_ = std::max(peakBytes_, cachedBytes_);
  return image;
}

void TCoverHandler::touch(EntryList::iterator entry) {
  // The splice relinks the node without copying it and leaves iterators valid, so those held in
  // the size caches still point to the right entry.
  if (entry != entries_.begin()) entries_.splice(entries_.begin(), entries_, entry);
}

void TCoverHandler::erase(EntryList::iterator entry) {
  // The hash goes first, since size and key are read from the node that the last line frees.
  sizeCaches_[entry->size].remove(entry->key);
  cachedBytes_ -= entry->bytes;
  entries_.erase(entry);
}

void TCoverHandler::publishCount(int size) {
  Log::watch(QStringLiteral("Cached covers(%1)").arg(size), CachedCount(size));
}

bool TCoverHandler::embeddedShown() const {
  // Loaded once, so both tests see the same value even if the setting changes meanwhile: 1 shows
  // embedded pictures, 0 hides them, and a negative value asks the option list.
  const int fixed = embeddedShown_.load();
  return fixed >= 0 ? fixed == 1 : OptionFlags::isPropertyOn(OptionCaption::kShowEmbeddedCoverImages);
}
