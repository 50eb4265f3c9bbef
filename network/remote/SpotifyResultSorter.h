#pragma once
// The order of a remote client's streaming results: higher rating first, then
// by title as TitleSorter orders them. A comparison that fails is logged and
// counts as equal.

#include "core/TSong.h"
#include "network/remote/TitleSorter.h"

class SpotifyResultSorter {
 public:
  // Below, equal to or above zero as a sorts before, with or after b.
  int Compare(const TSongPtr& a, const TSongPtr& b) const;
  bool operator()(const TSongPtr& a, const TSongPtr& b) const { return Compare(a, b) < 0; }

 private:
  TitleSorter titles_;
};
