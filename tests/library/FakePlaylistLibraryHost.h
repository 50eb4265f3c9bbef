#pragma once
// The playlist manager window as its library half sees it: the playlist the
// songs are added to, the queue-mode switch and the dialogs, recorded as
// "Name(argument)" lines.

#include <QStringList>

#include "library/PlaylistDialogs.h"
#include "library/playlistmanager/PlaylistLibraryHost.h"

class FakePlaylistLibraryHost : public PlaylistLibraryHost, public PlaylistDialogs {
 public:
  void AddToPlaylist(const TSongPtr& song) override {
    record(QStringLiteral("AddToPlaylist"), song->GetTitle());
  }
  bool InQueueMode() const override { return queueMode; }

  QString ChoosePlaylistFile(const QString&) override { return {}; }
  QString AskPlaylistName(const QString&, const QString&) override { return {}; }
  QString ChooseDeviceFolder(const QString&) override { return {}; }
  void Beep() override { record(QStringLiteral("Beep")); }
  // "text|caption|flags"
  void Message(const QString& text, const QString& caption, int flags) override {
    record(QStringLiteral("Message"),
           text + QLatin1Char('|') + caption + QLatin1Char('|') + QString::number(flags));
  }

  QStringList callsOf(const QString& name) const {
    QStringList matching;
    for (const QString& call : calls)
      if (call.startsWith(name + QLatin1Char('('))) matching.append(call);
    return matching;
  }

  bool queueMode = false;
  QStringList calls;

 private:
  void record(const QString& name, const QString& argument = QString()) {
    calls.append(name + QLatin1Char('(') + argument + QLatin1Char(')'));
  }
};
