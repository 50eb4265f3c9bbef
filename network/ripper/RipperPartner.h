#pragma once
// What the CD ripper reaches outside its window: the library roots, the
// library that files each ripped track at once, the audio devices a preview
// plays on, and the cover finder. The main window implements it; tests hand
// the ripper a double.

#include <QImage>
#include <QString>
#include <QStringList>

#include "core/TSong.h"

class RipperPartner {
 public:
  virtual ~RipperPartner() = default;

  // --- The library -----------------------------------------------------------------
  // Every root folder, and its name in the same row, checked or not.
  virtual QStringList RootPaths() = 0;
  virtual QStringList RootNames() = 0;
  virtual void InsertSong(const TSongPtr& song) = 0;
  // False for a song the library does not hold (logged).
  virtual bool RemoveSong(const TSongPtr& song) = 0;
  // Writes the library file and refreshes the playlist manager's view.
  virtual void ExportLibrary() = 0;
  // Sorts the library browser inside its update bracket.
  virtual void SortLibrary() = 0;
  // Shows the song's category in the browser and marks it in the song list.
  virtual void SelectSong(const TSongPtr& song) = 0;

  // --- Audio devices (numbers from 1) -----------------------------------------------
  // The settings dialog's song-preview switch.
  virtual bool PreviewSwitchOn() = 0;
  virtual int PreviewDevice() = 0;
  virtual int PlaybackDevice() = 0;

  // --- The cover finder ---------------------------------------------------------------
  // Shows the finder modally for the artist and keywords.
  virtual void FindCover(const QString& artist, const QString& keywords) = 0;
  // The picture picked there; null when none was.
  virtual QImage FoundCover() = 0;
};
