#pragma once
// A song maker made of a call at the place that scans, for scans whose making
// of a song is a few lines beside them.

#include <utility>

#include "library/FoundSongMaker.h"

template <class Call>
class FoundSongMakerCall final : public FoundSongMaker {
 public:
  explicit FoundSongMakerCall(Call call) : call_(std::move(call)) {}
  TSongPtr MakeSong(const QString& root, const QString& path) override { return call_(root, path); }

 private:
  Call call_;
};
