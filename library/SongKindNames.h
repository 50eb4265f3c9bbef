#pragma once
// The names of the kinds songs are filed under ("Karaoke", "Songs",
// "Videos") as the player shows them. Asked on the tag-reading threads,
// several at once.

#include <QString>

class SongKindNames {
 public:
  virtual ~SongKindNames() = default;
  // english: one of the kind names above.
  virtual QString KindName(const QString& english) const = 0;
};
