#pragma once
// What the library's edits reach outside the library: the layout and tag
// options, the song that plays, the queue, a Yes/No question and the library
// file. The main window implements it.

#include <QString>

#include "core/TSong.h"

class LibraryEditPartners {
 public:
  virtual ~LibraryEditPartners() = default;

  // The layout the library files songs in (TLibrarySortMode).
  virtual int SortMode() const = 0;
  // "Use ID3 tags if available": songs are filed by their tags, so a tag edit re-files them.
  virtual bool UseTags() const = 0;
  // The song sounding now is never taken out of the library.
  virtual bool IsCurrentSong(const TSongPtr& song) = 0;
  // Takes a song leaving the library out of the queue, under the queue lock.
  virtual void RemoveFromQueue(const TSongPtr& song) = 0;
  // A Yes/No box; true for Yes.
  virtual bool Confirm(const QString& question) = 0;
  // Writes the library file again after songs moved.
  virtual void ExportLibrary() = 0;
};
