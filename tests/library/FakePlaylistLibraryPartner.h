#pragma once
// A library partner of the playlist manager's library half that records every
// call, in order, as "Name(argument)" lines, and answers from fields a test sets.

#include <QStringList>
#include <QWidget>

#include "library/playlistmanager/PlaylistLibraryPartner.h"

class FakePlaylistLibraryPartner : public PlaylistLibraryPartner {
 public:
  bool HasAllLibrary() override { return hasAllLibrary; }
  std::vector<TSongPtr> AllSongs() override {
    record(QStringLiteral("AllSongs"));
    return songs;
  }
  QList<TSongPtr> FindSongsMatching(const QString& text) override {
    record(QStringLiteral("FindSongsMatching"), text);
    return found;
  }
  PlayCountIndex* PlayCounts() override { return playCounts; }
  // As the main window does for a file type with ratings: the song takes the rating.
  void SetRating(const TSongPtr& song, int stars) override {
    record(QStringLiteral("SetRating"), song->GetTitle() + QLatin1Char(',') + QString::number(stars));
    song->SetRating(stars);
  }
  QStringList RootNames() override { return rootNames; }
  void MoveSongsToOtherRoot(const std::vector<TSongPtr>& moved, int rootIndex) override {
    QStringList titles;
    for (const TSongPtr& song : moved) titles.append(song->GetTitle());
    record(QStringLiteral("MoveSongsToOtherRoot"),
           titles.join(QLatin1Char(',')) + QLatin1Char(',') + QString::number(rootIndex));
  }
  bool PreviewOn() override { return previewOn; }
  void StartPreview(const TSongPtr& song) override {
    record(QStringLiteral("StartPreview"), song->GetTitle());
  }
  void StopPreview() override { record(QStringLiteral("StopPreview")); }
  // "kind|title|text|anchor|arrow|duration", the kind and arrow as numbers.
  void ShowBalloon(TBalloonHint::Kind kind, const QString& title, const QString& text, QWidget* anchor,
                   TBalloonHint::Arrow arrow, int durationMs) override {
    record(QStringLiteral("ShowBalloon"),
           QStringList{QString::number(int(kind)), title, text, anchor ? anchor->objectName() : QString(),
                       QString::number(int(arrow)), QString::number(durationMs)}
               .join(QLatin1Char('|')));
  }
  void CloseBalloons() override { record(QStringLiteral("CloseBalloons")); }

  // The calls named name, in order.
  QStringList callsOf(const QString& name) const {
    QStringList matching;
    for (const QString& call : calls)
      if (call.startsWith(name + QLatin1Char('('))) matching.append(call);
    return matching;
  }

  bool hasAllLibrary = true;
  std::vector<TSongPtr> songs;
  QList<TSongPtr> found;
  PlayCountIndex* playCounts = nullptr;
  QStringList rootNames;
  bool previewOn = false;
  QStringList calls;

 private:
  void record(const QString& name, const QString& argument = QString()) {
    calls.append(name + QLatin1Char('(') + argument + QLatin1Char(')'));
  }
};
