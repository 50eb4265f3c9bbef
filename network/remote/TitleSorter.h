#pragma once
// The order of song rows a remote library search sends: by title in the user's
// locale, case-sensitive, an empty title first. A comparison that fails is
// logged and counts as equal, so one bad record never ends the reply.

#include <QCollator>

#include "core/TSong.h"

class TitleSorter {
 public:
  TitleSorter();

  // Below, equal to or above zero as a sorts before, with or after b.
  int Compare(const TSongPtr& a, const TSongPtr& b) const;
  bool operator()(const TSongPtr& a, const TSongPtr& b) const { return Compare(a, b) < 0; }

 private:
  QCollator collator_;
};
