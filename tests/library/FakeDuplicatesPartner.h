/*
 * Stands in for the library behind the duplicates window. Questions such as AllSongs or RootPaths
 * are answered from the public fields and leave no trace, while edits pass through record into one
 * shared list, so a test can check their order. Edits do not touch the fields: a removed song
 * stays in songs until the test takes it out.
 */
#pragma once
// A duplicates partner that records every library edit the window makes, in
// order, as "Name(argument)" lines, and answers from fields a test sets.

#include <QStringList>

#include "library/DuplicatesPartner.h"

class FakeDuplicatesPartner : public DuplicatesPartner {
 public:
  std::vector<TSongPtr> AllSongs() override { return songs; }
  int VisibleSongCount() override { return visibleCount; }
  PlayCountIndex* PlayCounts() override { return nullptr; }
  bool IsCurrentSong(const TSongPtr& song) override { return song == current; }
  bool RemoveSong(const TSongPtr& song) override {
    record(QStringLiteral("RemoveSong"), song->GetFileName());
    // The current song is refused, yet the attempt is already recorded.
    return song != current;
  }
  QStringList RootPaths() override { return roots; }
  bool MoveSingleSong(const TSongPtr& song, const QStringList& rootFolders, const QString& targetName,
                      const QString& targetFolder) override {
    // Root folders are joined by semicolons and the other parts by commas, as in
    // "MoveSingleSong(/m/1,/a;/b,name,folder)".
    record(QStringLiteral("MoveSingleSong"), song->GetFileName() + QLatin1Char(',') +
                                                 rootFolders.join(QLatin1Char(';')) + QLatin1Char(',') +
                                                 targetName + QLatin1Char(',') + targetFolder);
    return true;
  }
  void BeginLibraryUpdate() override { record(QStringLiteral("BeginLibraryUpdate")); }
  void EndLibraryUpdate() override { record(QStringLiteral("EndLibraryUpdate")); }
  void SortLibrary() override { record(QStringLiteral("SortLibrary")); }
  void ExportLibrary() override { record(QStringLiteral("ExportLibrary")); }

  std::vector<TSongPtr> songs;
  int visibleCount = 0;
  TSongPtr current;
  QStringList roots;
  QStringList calls;

 private:
  void record(const QString& name, const QString& argument = QString()) {
    calls.append(name + QLatin1Char('(') + argument + QLatin1Char(')'));
  }
};
