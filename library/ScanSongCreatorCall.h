#pragma once
// A scan's song creator made of a call, for scans whose making of a song is
// a few lines beside them.

#include <utility>

#include "library/ScanSongCreator.h"

template <class Call>
class ScanSongCreatorCall final : public ScanSongCreator {
 public:
  explicit ScanSongCreatorCall(Call call) : call_(std::move(call)) {}
  TSongPtr CreateSong(const QString& path, const QString& rootPath, const QString& rootName,
                      const std::atomic<bool>& stop) override {
    return call_(path, rootPath, rootName, stop);
  }

 private:
  Call call_;
};
