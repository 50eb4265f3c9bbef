#pragma once
// A key of the browse tree's file-name index: a song, standing for its file
// name, or (to look one up) a file name in UTF-8. The index shares the songs'
// own file-name texts instead of holding a copy of each.
//
// A song's key follows its file name: an index keyed by songs is stale once a
// song was renamed (TSong::FileNameChanges tells) and must be rebuilt before
// it is searched again.

#include <QByteArrayView>
#include <QHashFunctions>

#include "core/TSong.h"

class SongFileNameKey {
 public:
  explicit SongFileNameKey(const TSong* song) : song_(song) {}
  explicit SongFileNameKey(QByteArrayView fileNameUtf8) : probe_(fileNameUtf8) {}

  const TSong* Song() const { return song_; }

  friend bool operator==(const SongFileNameKey& a, const SongFileNameKey& b) {
    if (a.song_ != nullptr && b.song_ != nullptr) return a.song_->SameFileName(*b.song_);
    if (a.song_ != nullptr) return a.song_->HasFileName(b.probe_);
    if (b.song_ != nullptr) return b.song_->HasFileName(a.probe_);
    return a.probe_ == b.probe_;
  }
  friend size_t qHash(const SongFileNameKey& key, size_t seed) {
    return key.song_ != nullptr ? key.song_->FileNameHash(seed) : qHash(key.probe_, seed);
  }

 private:
  const TSong* song_ = nullptr;
  QByteArrayView probe_;
};
