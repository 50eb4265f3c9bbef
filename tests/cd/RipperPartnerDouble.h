#pragma once
// The main window as the ripper's tests stand it in: one library root, a library that files
// and writes songs as the player does (Library.db in the data folder), two devices and a
// cover finder that hands back a fixed picture.

#include <QImage>
#include <algorithm>
#include <vector>

#include "library/LibraryExport.h"
#include "network/ripper/RipperPartner.h"

class RipperPartnerDouble : public RipperPartner {
 public:
  QStringList RootPaths() override { return roots; }
  QStringList RootNames() override { return names; }
  void InsertSong(const TSongPtr& song) override { library.push_back(song); }
  bool RemoveSong(const TSongPtr& song) override {
    const auto found = std::find(library.begin(), library.end(), song);
    if (found == library.end()) return false;
    library.erase(found);
    return true;
  }
  void ExportLibrary() override {
    ++exports;
    std::vector<const TSong*> songs;
    for (const TSongPtr& song : library) songs.push_back(song.get());
    // Two sub-libraries: "All" and the one root.
    LibraryExport::ExportLibrary(songs, 2, true);
  }
  void SortLibrary() override { ++sorts; }
  void SelectSong(const TSongPtr& song) override { selected = song; }
  bool PreviewSwitchOn() override { return previewSwitch; }
  int PreviewDevice() override { return previewDevice; }
  int PlaybackDevice() override { return playbackDevice; }
  void FindCover(const QString& artist, const QString& keywords) override {
    coverAsked = artist + QLatin1Char('|') + keywords;
  }
  QImage FoundCover() override { return cover; }

  QStringList roots;
  QStringList names{QStringLiteral("Music")};
  std::vector<TSongPtr> library;
  int exports = 0;
  int sorts = 0;
  TSongPtr selected;
  bool previewSwitch = false;
  int previewDevice = 2;
  int playbackDevice = 1;
  QImage cover;
  QString coverAsked;
};
