#pragma once
// The running player as the CD ripper sees it: the library's roots and edits,
// the browser that sorts and shows the new album, the engine's devices and
// the cover finder. Owned by the jukebox with its player, given to the ripper
// when it opens.

#include "network/ripper/RipperPartner.h"

class LibraryEditPartners;
class LibraryViews;
class MainLibrary;
class TAudioHandler;
class TQuivFactory;
class TSettingsForm;

class JukeboxRipperPartner : public RipperPartner {
 public:
  // All outlive this. edits: the library file is written as an edit writes it; factory: the
  // cover finder, made on first use.
  JukeboxRipperPartner(MainLibrary& library, LibraryViews& views, LibraryEditPartners& edits,
                       TAudioHandler& engine, TSettingsForm& settings, TQuivFactory& factory)
      : library_(library),
        views_(views),
        edits_(edits),
        engine_(engine),
        settings_(settings),
        factory_(factory) {}

  QStringList RootPaths() override;
  QStringList RootNames() override;
  void InsertSong(const TSongPtr& song) override;
  bool RemoveSong(const TSongPtr& song) override;
  void ExportLibrary() override;
  void SortLibrary() override;
  void SelectSong(const TSongPtr& song) override;
  bool PreviewSwitchOn() override;
  int PreviewDevice() override;
  int PlaybackDevice() override;
  void FindCover(const QString& artist, const QString& keywords) override;
  QImage FoundCover() override;

 private:
  MainLibrary& library_;
  LibraryViews& views_;
  LibraryEditPartners& edits_;
  TAudioHandler& engine_;
  TSettingsForm& settings_;
  TQuivFactory& factory_;
};
