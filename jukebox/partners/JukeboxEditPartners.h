#pragma once
// The library's edits and the tag editor as they reach the rest of the player:
// the layout and tag options, the playing song, the queue, a Yes/No box, the
// library file and the filing of an edited song.
// Owned by the jukebox, made before its library; the library and the playback
// are told once made.

#include "library/LibraryEditPartners.h"
#include "library/TagEditorPartner.h"

class LibraryWindow;
class MainLibrary;
class Player;
class TSettingsForm;

class JukeboxEditPartners : public LibraryEditPartners, public TagEditorPartner {
 public:
  // All outlive this.
  JukeboxEditPartners(LibraryWindow& window, TSettingsForm& settings)
      : window_(window), settings_(settings) {}
  // The library, made with these partners; every edit comes after.
  void SetLibrary(MainLibrary* library) { library_ = library; }
  // The playback, made after the library; null while there is none.
  void SetPlayer(Player* player) { player_ = player; }

  int SortMode() const override;
  bool UseTags() const override;
  bool IsCurrentSong(const TSongPtr& song) override;
  void RemoveFromQueue(const TSongPtr& song) override;
  bool Confirm(const QString& question) override;
  void ExportLibrary() override;
  void RefileSong(const QString& oldCategory, const QString& oldSubCategory, const TSongPtr& song) override;

 private:
  LibraryWindow& window_;
  TSettingsForm& settings_;
  MainLibrary* library_ = nullptr;
  Player* player_ = nullptr;
};
