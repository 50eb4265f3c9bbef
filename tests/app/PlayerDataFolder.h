#pragma once
// A data folder of a player that has run before, for runs of the real program.

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <map>

#include "tests/app/PlayerFolders.h"

// A data folder of a player that has run before: its settings, a library of
// one song, play counts, durations and a saved queue. The queue is taken in
// (and its file moved aside) once the player is ready: the sign it is up.
struct PlayerDataFolder {
  explicit PlayerDataFolder(const PlayerFolders& folders) : folders(folders) {
    song = music.filePath(QStringLiteral("Zefra/gold.mp3"));
    writeText(song, "");
    const QByteArray path = song.toUtf8();
    files = {
        {"TheQorvane.ini", kUtf8Bom +
                               "[FirstTimeEver]\r\nFirstTime=false\r\n[MusicRoots]\r\nCount=2\r\n"
                               "Name_0=All\r\nName_1=Music\r\nPath_1=" +
                               music.path().toUtf8() + "\r\n[SettingsForm]\r\n" + configVersionLine() +
                               "\r\n"},
        {"Library.db", "Alive}|{Zefra}|{Gold}|{" + path + "}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n"},
        {"usage.db", "00005#" + path + "\r\n00002#/gone/x.mp3\r\n"},
        {"duration.db", "00180#" + path + "\r\n00240#/gone/x.mp3\r\n"},
        {"queue.qvp", path + "\r\nZefra\r\nAlive\r\n03:00\r\nGold\r\n"},
    };
    for (const auto& [name, bytes] : files) writeText(folders.data(name), bytes);
  }

  QString path(const QString& name) const { return folders.data(name); }
  bool queueTakenIn() const { return !QFileInfo::exists(path(QStringLiteral("queue.qvp"))); }

  const PlayerFolders& folders;
  QTemporaryDir music;
  QString song;
  std::map<QString, QByteArray> files;
};
