#pragma once
// The library browser paints nothing half-changed: an update bracket that
// closes on every way out of the scope that opened it.

#include "library/LibraryTarget.h"

class LibraryUpdateBracket {
 public:
  explicit LibraryUpdateBracket(LibraryTarget& library) : library_(library) { library_.BeginUpdate(); }
  ~LibraryUpdateBracket() { library_.EndUpdate(); }
  LibraryUpdateBracket(const LibraryUpdateBracket&) = delete;
  LibraryUpdateBracket& operator=(const LibraryUpdateBracket&) = delete;

 private:
  LibraryTarget& library_;
};
