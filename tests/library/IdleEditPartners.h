#pragma once
// The library's edit partners for tests that do not exercise the edits: nothing is sorted by tag,
// no song is current and nothing is confirmed.

#include "library/LibraryEditPartners.h"

struct IdleEditPartners : LibraryEditPartners {
  int SortMode() const override { return 1; }
  bool UseTags() const override { return false; }
  bool IsCurrentSong(const TSongPtr&) override { return false; }
  void RemoveFromQueue(const TSongPtr&) override {}
  bool Confirm(const QString&) override { return false; }
  void ExportLibrary() override {}
};
