#pragma once
// The cover-art cache shared by the list views, the queue and the remote
// control. One instance, owned by the object factory.
//
// Its users bracket every call with Lock and Unlock (the lock is re-entrant);
// the cover-preloading thread renders into the same cache under it. When a
// caller also needs TagLibMutex it takes this lock first.
//
// A rendered cover is kept per picture and size, so the songs of one album
// share one image, and the cache holds at most a byte budget of them, letting
// the least recently used go first. Covers are QImages handed out by value:
// an entry dropped meanwhile never frees a picture a caller is still drawing.
// Which picture a song shows (its own, an album's, a fallback) is worked out
// once and remembered until its covers change or the cache is cleared, so
// painting never searches folders or reads tags again.

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <optional>

#include "controls/CoverCache.h"
#include "core/TSong.h"

class QPainter;
class StreamingCoverSource;

class TCoverHandler : public CoverCache {
 public:
  static constexpr qint64 kDefaultBudgetBytes = 256LL * 1024 * 1024;
  // The streaming logo stamped onto a streamed song's cover.
  static constexpr int kStreamingLogoSize = 40;

  explicit TCoverHandler(qint64 budgetBytes = kDefaultBudgetBytes);
  ~TCoverHandler() override;
  TCoverHandler(const TCoverHandler&) = delete;
  TCoverHandler& operator=(const TCoverHandler&) = delete;

  void Lock() override;
  void Unlock() override;

  // The song's cover at size x size (its own picture or a fallback), rendered
  // on first request; a null image when nothing could be had.
  QImage GetCover(const TSongPtr& song, int size) override;
  // Never reads a file: answers only from the covers rendered at that size.
  bool GetKnownCover(const TSongPtr& song, int size, QImage& cover) override;
  // Draws the song's cover at size x size into surface (which paints on
  // bitmap) and returns a picture of what was drawn, or a null image when the
  // song has no cover. The caller owns the result.
  QImage DrawCover(const TSongPtr& song, int size, QPainter& surface, QImage& bitmap) override;
  // Not raised by a cover rendered, let go for the budget or removed by size:
  // the song shows the same picture when asked again.
  quint64 Generation() const override { return generation_.load(std::memory_order_relaxed); }
  // The song's cover at the picture's own size, or a null image. Not cached.
  QImage GetCoverAsBitmap(const TSongPtr& song);
  // Forgets the song's own cover at that size.
  void RemoveCover(const TSongPtr& song, int size);
  // Forgets the song at every size and deletes its own cover pictures (the
  // song cover and thumbnail files; the embedded picture too while embedded
  // covers are shown). Album and folder covers stay.
  void DeleteSongCovers(const TSongPtr& song);
  // Forgets what the song with this file name shows, at every size, so the
  // next request looks for its picture again. No file is deleted.
  void ForgetSongCovers(const QString& fileName);
  // Empties every size cache; the size caches themselves stay.
  void ClearCoverCache();

  // Where streamed songs' pictures come from; not owned. None: they have none.
  void SetStreamingCoverSource(StreamingCoverSource* source) { streaming_ = source; }
  // Fixes whether embedded pictures are shown; nullopt (the default) follows
  // the option list.
  void SetEmbeddedCoversShown(std::optional<bool> shown) { embeddedShown_ = shown ? int(*shown) : -1; }

  qint64 BudgetBytes() const { return budgetBytes_; }
  qint64 CachedBytes() const { return cachedBytes_; }
  qint64 PeakCachedBytes() const { return peakBytes_; }
  int SizeCacheCount() const { return static_cast<int>(sizeCaches_.size()); }
  int CachedCount(int size) const;

  // The fallback pictures in the program folder, which also key their entries.
  static QString NoCoverPath();
  static QString StreamingLogoPath();

 private:
  struct Entry {
    int size;
    QString key;
    QImage image;
    qint64 bytes;
  };
  using EntryList = std::list<Entry>;
  using SizeCache = QHash<QString, EntryList::iterator>;

  SizeCache& GetSizeCache(int size);
  bool findKnown(const TSongPtr& song, int size, QImage& cover);
  QImage CreateCover(const TSongPtr& song, int size);
  QImage GetNoCover(int size);
  QImage GetSpotifyCover(int size);
  QImage GetFallback(int size, const QString& path, const QString& errorText);
  QImage GetEmbeddedCoverImage(const TSongPtr& song, int size);
  static void SetGraphicsQuality(QPainter& surface);

  // Where a song's picture comes from: key "" when it has none; a decoded
  // picture for embedded and streamed ones, else the picture file named by key.
  struct CoverSource {
    QString key;
    QImage picture;
    bool stampLogo = false;
  };
  // known: the key found before, reused without a search while its file exists.
  CoverSource findSource(const TSongPtr& song, int size, const QString& known);
  void drawSource(const CoverSource& source, int size, QPainter& surface, const QString& fileName);
  QImage store(int size, const QString& key, const QImage& image);
  void touch(EntryList::iterator entry);
  void erase(EntryList::iterator entry);
  void publishCount(int size);
  bool embeddedShown() const;
  bool isSongOwnSource(const TSongPtr& song, const QString& key) const;
  // The key of the picture the song is known to show, or "" when not known yet.
  QString knownSource(const TSong& song, const QString& fileName) const;

  // A file name by two independent hashes of its UTF-8: of a million names,
  // two share both with odds of about 1 in 10^26.
  struct FileNameKey {
    size_t first;
    size_t second;
    bool operator==(const FileNameKey&) const = default;
  };
  friend size_t qHash(const FileNameKey& key, size_t seed) { return qHashMulti(seed, key.first, key.second); }
  static FileNameKey fileNameKey(const TSong& song);

  std::recursive_mutex lock_;
  std::map<int, SizeCache> sizeCaches_;  // node-based: references survive new sizes
  EntryList entries_;                    // most recently used first
  // Per file name: the key of the picture the song shows (its own or the
  // streaming logo).
  QHash<QString, QString> songSources_;
  // The files found without a cover: most of a large library may be, and the
  // preloading thread asks for every song, so each costs 16 bytes here
  // instead of its name and the fallback's path.
  QSet<FileNameKey> coverlessFiles_;
  qint64 budgetBytes_;
  qint64 cachedBytes_ = 0;
  qint64 peakBytes_ = 0;
  StreamingCoverSource* streaming_ = nullptr;
  std::atomic<int> embeddedShown_{-1};  // -1: the option list; cover threads read it
  std::atomic<quint64> generation_{0};
};
