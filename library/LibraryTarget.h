#pragma once
// What the import, the scans and the library edits work on: the library
// browser's browse tree. An interface, so the library's logic can be tested
// and measured without widgets; the main window binds it to the browser.

#include <QString>
#include <algorithm>
#include <span>
#include <vector>

#include "core/TSong.h"

class LibraryTarget {
 public:
  virtual ~LibraryTarget() = default;
  // Sub-items, covers and grouping for the browse layout about to be filed.
  virtual void PrepareLayout(bool showSubItems, bool showCovers, bool grouped) = 0;
  // The index of the sub-library of that name, created (appended for -1) when missing.
  virtual int AddSubLibrary(const QString& name, int index) = 0;
  virtual void AddSong(const QString& category, const QString& subCategory, const TSongPtr& song,
                       bool sort) = 0;
  // A hint ahead of the bracket below: about that many songs are to be filed
  // soon, and the target may make ready for them meanwhile (0: none after all).
  virtual void ExpectSongs(qsizetype songs) {}
  // Brackets a run of AddSong calls without sorting, expected about songs of
  // them, that nothing else interleaves (the import): the target may prepare
  // for their number and defer what only the last one shows.
  virtual void BeginFiling(int songs) {}
  virtual void EndFiling() {}
  // Inside the bracket: files songs under the same categories, in order, as
  // AddSong would one by one; it may take the songs over (move from them).
  virtual void FileSongs(const QString& category, const QString& subCategory, std::span<TSongPtr> songs) {
    for (TSongPtr& song : songs) {
      AddSong(category, subCategory, song, false);
      song.reset();
    }
  }
  // Takes the song itself out, wherever it is filed (the categories only name
  // it in logs); false, with nothing changed, when the library does not hold it.
  virtual bool RemoveSong(const QString& category, const QString& subCategory, const TSongPtr& song,
                          bool freeSong) = 0;
  // Whether the library holds this very song.
  virtual bool HoldsSong(const TSongPtr& song) const {
    const std::vector<TSongPtr> all = GetAllSongs();
    return std::find(all.begin(), all.end(), song) != all.end();
  }
  // The song with exactly that file name, or none.
  virtual TSongPtr GetSong(const QString& fileName) const = 0;
  virtual std::vector<TSongPtr> GetAllSongs() const = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void SortLibrary() = 0;
  virtual void ShowSubLibrary(int index, bool show) = 0;
  // Selects and chooses the first row of the shown sub-library.
  virtual void SelectFirstRow() = 0;
  // For the library file: the number of sub-libraries, and the songs of
  // sub-libraries 1 to n-1 in tree order.
  virtual int SubLibraryCount() const = 0;
  virtual std::vector<const TSong*> SongsForExport() const = 0;
};
