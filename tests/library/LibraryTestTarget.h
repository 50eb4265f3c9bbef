/*
 * Answers the LibraryTarget interface from plain public fields, so a test can run filing logic and
 * then read what reached the tree. AddSong feeds two views of the same songs, an ordered list that
 * keeps the names each was filed under and a hash by file name for GetSong; RemoveSong takes a
 * song out of both. The other recorders only count or note their calls.
 */
#pragma once
// A browse tree stand-in that records what the library's logic files into it.

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

#include "core/TSong.h"
#include "library/LibraryTarget.h"

struct FiledSong {
  QString subLibrary, category, subCategory;
  TSongPtr song;
};

class RecordingTarget : public LibraryTarget {
 public:
  void PrepareLayout(bool subItems, bool covers, bool isGrouped) override {
    showSubItems = subItems;
    showCovers = covers;
    grouped = isGrouped;
  }
  // A known name returns its present index, so adding a name twice leaves one entry; the int
  // argument is ignored.
  int AddSubLibrary(const QString& name, int) override {
    const int at = subLibraries.indexOf(name);
    if (at >= 0) return at;
    subLibraries << name;
    return subLibraries.size() - 1;
  }
  void AddSong(const QString& category, const QString& subCategory, const TSongPtr& song, bool) override {
    // On an empty list "All" takes index 0 first, so a first song of category Rock leaves All,
    // Rock.
    if (subLibraries.isEmpty()) subLibraries << "All";
    AddSubLibrary(song->GetCategory(), -1);
    filed.push_back({song->GetCategory(), category, subCategory, song});
    byName.insert(song->GetFileName(), song);
    // Runs once the song is in both containers, so the hook can already look it up.
    if (afterAdd) afterAdd();
  }
  bool RemoveSong(const QString& category, const QString& subCategory, const TSongPtr& song, bool) override {
    removed << category + "/" + subCategory;
    // Has to be worked out before the erase below, after which no entry would match.
    const bool held =
        std::any_of(filed.begin(), filed.end(), [&](const FiledSong& f) { return f.song == song; });
    filed.erase(
        std::remove_if(filed.begin(), filed.end(), [&](const FiledSong& f) { return f.song == song; }),
        filed.end());
    byName.remove(song->GetFileName());
    return held;
  }
  TSongPtr GetSong(const QString& fileName) const override { return byName.value(fileName); }
  std::vector<TSongPtr> GetAllSongs() const override {
    std::vector<TSongPtr> songs;
    songs.reserve(filed.size());
    for (const FiledSong& f : filed) songs.push_back(f.song);
    return songs;
  }
  void BeginUpdate() override { ++updateDepth; }
  void EndUpdate() override { --updateDepth; }
  void SortLibrary() override { ++sorts; }
  void ShowSubLibrary(int index, bool show) override { shown << QString("%1:%2").arg(index).arg(show); }
  void SelectFirstRow() override { ++selections; }
  int SubLibraryCount() const override { return subLibraries.size(); }
  std::vector<const TSong*> SongsForExport() const override {
    std::vector<const TSong*> songs;
    for (const FiledSong& f : filed) songs.push_back(f.song.get());
    return songs;
  }

  bool showSubItems = false, showCovers = false, grouped = false;
  QStringList subLibraries, removed, shown;
  std::vector<FiledSong> filed;
  QHash<QString, TSongPtr> byName;
  int updateDepth = 0, sorts = 0, selections = 0;
  std::function<void()> afterAdd;
};
