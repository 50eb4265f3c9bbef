#pragma once
// A song of the library known only by its path, as the refresh's known files see it.

#include <QString>
#include <memory>

#include "core/TSong.h"

inline TSongPtr SongAtPath(const QString& path) {
  return std::make_shared<TSong>("t", "a", "b", path, "", "", "", "Rock", 0, 0);
}
