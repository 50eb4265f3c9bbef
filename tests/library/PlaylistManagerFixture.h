/*
 * Plays both sides the form talks to, so a test can run it without a player or a dialog that waits
 * for someone. SetUp hands the fixture itself to the form as partners and as dialogs; the form's
 * calls then come back to the overrides, which answer from plain members or count and keep what
 * they were asked. A test sets those members first, acts on the form, then reads the counters, the
 * lists and the memory log.
 */
#pragma once
// A playlist manager over two library roots "Mus" and "Music" in a temporary
// folder, a library indexed by file name, a real play queue and a progress
// panel. The player's answers and the operator's dialogs are what the test
// puts in them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include "library/TPlaylistManagerForm.h"
#include "library/TRefreshForm.h"
#include "platform/log/Log.h"
#include "tests/playback/QueueFixture.h"
#include "tests/support/TestEnvironment.h"

namespace playlisttest {

using queuetest::QueueRig;

struct ShownMessage {
  QString text;
  QString caption;
};

class PlaylistManagerFixture : public ::testing::Test,
                        public QueueRig,
                        public PlaylistPartners,
                        public PlaylistDialogs {
 protected:
  void SetUp() override {
    rootPaths = {roots.path() + "/Mus", roots.path() + "/Music"};
    rootNames = {"Mus", "Music"};
    form.SetPartners(*this);
    form.SetDialogs(*this);
    Log::memory().clear();
  }

  // The player.
  TSongPtr LibrarySong(const QString& path) override {
    // 0 never throws and leaves lookUps alone. With 3, the first two look-ups answer, the third
    // throws and later ones answer again.
    if (throwOnLookUp && ++lookUps == throwOnLookUp) throw std::runtime_error("library gone");
    // A path not in the library gives a null song.
    return library.value(path);
  }
  TSongPtr SongFromFile(const QString& path) override {
    ++songsFromFiles;
    return std::make_shared<TSong>(QFileInfo(path).baseName(), "", "", path, "", "", "", "0", 0, 0);
  }
  QStringList RootPaths() override { return rootPaths; }
  QStringList RootNames() override { return rootNames; }
  int SongDuration(const TSongPtr& song) override { return song->GetDuration(); }
  PlaylistQueue* Queue() override { return queue; }
  void ShowMissingFileInfo(const TSongPtr& song) override { missing << song->GetFileName(); }
  bool SomethingPlaying() override { return playing; }
  void NextSong() override { ++nextSongs; }
  void StopRadio(bool) override { ++radioStops; }
  QStringList PlayedFiles() override { return playedFiles; }
  TRefreshForm* ProgressPanel() override { return &progressPanel; }

  // The operator.
  QString ChoosePlaylistFile(const QString&) override { return chosenFile; }
  QString AskPlaylistName(const QString&, const QString&) override { return playlistName; }
  // An empty folder stands for a dialog closed without a choice; no copy starts then.
  QString ChooseDeviceFolder(const QString&) override { return deviceFolder; }
  void Beep() override { ++beeps; }
  void Message(const QString& text, const QString& caption, int) override {
    messages << ShownMessage{text, caption};
  }

  // A library song with an (empty) file of its own below root Music.
  TSongPtr librarySong(const QString& relative, int duration = 200, const QString& root = "Music") {
    const QString path = roots.path() + "/" + root + "/" + relative;
    QDir().mkpath(QFileInfo(path).path());
    writeFileBytes(path, "");
    TSongPtr song = std::make_shared<TSong>(QFileInfo(path).baseName(), "Artist", "Album", path, "Rock",
                                            "2001", "1", root, duration, 0);
    // Keyed by the same string the song carries as its file name, since LibrarySong looks up the
    // whole path.
    library.insert(path, song);
    return song;
  }

  // Replaces what the form lists, then saves through the button's own handler. The name dialog
  // answers with playlistName, which stays set afterwards.
  QByteArray savePlaylist(const QString& name, const QList<TSongPtr>& songs) {
    form.clearPlayList();
    for (const TSongPtr& song : songs) form.AddToPlaylist(song);
    playlistName = name;
    form.saveButtonClick(form.saveButton);
    return readFileBytes(TPlaylistManagerForm::PlaylistsFolder() + "/" + name + ".qvp");
  }

  // Hidden files count too, so a leftover under a dot name would show up.
  QStringList playlistFolderEntries() const {
    return QDir(TPlaylistManagerForm::PlaylistsFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  // Declared before the form, so the settings are in place when the form is built and outlast its
  // destructor; the temporary folder does as well.
  ScopedSettings settings;
  QTemporaryDir roots;
  QStringList rootPaths, rootNames;
  QHash<QString, TSongPtr> library;
  TPlaylistManagerForm form;
  TRefreshForm progressPanel;
  QString chosenFile, playlistName, deviceFolder;
  QStringList playedFiles;
  QStringList missing;
  QList<ShownMessage> messages;
  int beeps = 0, songsFromFiles = 0, lookUps = 0, throwOnLookUp = 0;
  bool playing = false;
  int nextSongs = 0, radioStops = 0;
};

}  // namespace playlisttest
