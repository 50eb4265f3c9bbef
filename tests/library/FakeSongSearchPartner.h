/*
 * Stands in for the player and library behind the song search window. Nearly all actions go
 * through record into one list, so a test can check their order across kinds, for example that
 * PauseTick comes before AddToQueue. State does not follow the calls: StartPreview leaves
 * previewOn as it was, and PlayNextSong leaves playing, so the test sets these itself.
 */
#pragma once
// A song search partner that records every call the window makes, in order,
// as "Name(argument)" lines, and answers from fields a test sets.

#include <QSet>
#include <QStringList>

#include "controls/PlayCountIndex.h"
#include "library/SongSearchPartner.h"

class FakeSongSearchPartner : public SongSearchPartner {
 public:
  QList<TSongPtr> FindSongsMatching(const QString& text) override {
    // The angle brackets make an empty text or outer spaces visible, as in
    // "FindSongsMatching(<>)".
    record(QStringLiteral("FindSongsMatching"), QLatin1Char('<') + text + QLatin1Char('>'));
    return found;
  }
  // Counted, not recorded: it comes with every opening of the window.
  qsizetype PrepareSearch() override {
    ++searchesPrepared;
    return searchable;
  }
  PlayCountIndex* PlayCounts() override { return playCounts; }
  void SelectSong(const TSongPtr& song) override { record(QStringLiteral("SelectSong"), song->GetTitle()); }
  void FocusLibrary() override { record(QStringLiteral("FocusLibrary")); }
  bool IsAllowedToAddSong(const TSongPtr& song) override {
    record(QStringLiteral("IsAllowedToAddSong"), song->GetTitle());
    // Refusal goes by title, so songs that share a title are refused together.
    return !refused.contains(song->GetTitle());
  }
  int GetSongDuration(const TSongPtr& song) override { return song->GetDuration(); }
  void ShowMissingFileInfo(const TSongPtr& song) override {
    record(QStringLiteral("ShowMissingFileInfo"), song->GetTitle());
  }
  void AddToQueue(const TSongPtr& song, bool atTopNow) override {
    // A song titled T gives "AddToQueue(T,top)" when it goes to the top and "AddToQueue(T)"
    // otherwise.
    record(QStringLiteral("AddToQueue"), song->GetTitle() + (atTopNow ? QStringLiteral(",top") : QString()));
  }
  void PauseTick() override { record(QStringLiteral("PauseTick")); }
  void RunTickNow() override { record(QStringLiteral("RunTickNow")); }
  void ResumeTick() override { record(QStringLiteral("ResumeTick")); }
  bool SongPlaying() override { return playing; }
  void PlayNextSong() override { record(QStringLiteral("PlayNextSong")); }
  bool PreviewOn() override { return previewOn; }
  void StartPreview(const TSongPtr& song) override {
    record(QStringLiteral("StartPreview"), song->GetTitle());
  }
  void StopPreview() override { record(QStringLiteral("StopPreview")); }
  bool StreamingLoggedIn() override { return loggedIn; }
  bool StartStreamingRequest(StreamingRequest request, const QString& text) override {
    // Indexed by the number of the request, so the names must keep the order of StreamingRequest,
    // and a new value there needs a name here.
    static const char* const kNames[] = {"TextSearch", "TopHits", "YourTopHits"};
    record(QStringLiteral("StartStreamingRequest"),
           QString::fromLatin1(kNames[int(request)]) + QStringLiteral(",<") + text + QLatin1Char('>'));
    // The request is recorded even when logged out; only the answer differs.
    return loggedIn;
  }
  void PrefetchStreamedSong(const TSongPtr& song) override {
    record(QStringLiteral("PrefetchStreamedSong"), song->GetTitle());
  }

  // The calls named name, in order.
  QStringList callsOf(const QString& name) const {
    // The opening bracket is part of the match, so a name that merely begins another call's name
    // does not pick that call up.
    QStringList matching;
    for (const QString& call : calls)
      if (call.startsWith(name + QLatin1Char('('))) matching.append(call);
    return matching;
  }

  QList<TSongPtr> found;
  int searchesPrepared = 0;
  qsizetype searchable = 0;  // what PrepareSearch answers
  PlayCountIndex* playCounts = nullptr;
  QSet<QString> refused;  // titles the admission refuses
  bool playing = false;
  bool previewOn = false;
  bool loggedIn = false;
  QStringList calls;

 private:
  void record(const QString& name, const QString& argument = QString()) {
    calls.append(name + QLatin1Char('(') + argument + QLatin1Char(')'));
  }
};
