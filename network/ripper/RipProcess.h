#pragma once
// The rip of the ticked tracks, one after the other, driven by the ripper
// window's 10 ms timer: each tick reads one block of the current track and
// hands it to the encoder, finishes a track that has been read, starts the
// next one, or leaves the tick to the drive watch. Each started track is filed
// in the library at once, with the track's length, and taken out again when its rip is aborted; after
// the last one the library file is written, the cover saved and embedded, and
// the disc ejected. Owned by the ripper window, whose controls it reads and
// sets.

#include <QByteArray>
#include <QString>
#include <memory>

#include "core/TSong.h"
#include "platform/cd/CdTrackReader.h"
#include "platform/process/Mp3Encoder.h"

namespace Ui {
class TRipperForm;
}

class CdDrives;
class RipperPartner;
class TrackPreview;

class RipProcess {
 public:
  // The track progress is moved on every this many ticks.
  static constexpr int kProgressTicks = 50;

  // ui, drives and preview belong to the window and outlive the process.
  RipProcess(Ui::TRipperForm& ui, CdDrives& drives, TrackPreview& preview);
  ~RipProcess();
  RipProcess(const RipProcess&) = delete;
  RipProcess& operator=(const RipProcess&) = delete;

  // Null until the main window attaches; nothing is filed without one.
  void SetPartner(RipperPartner* partner) { partner_ = partner; }
  // "lame" from the search path unless a test names another program.
  void SetEncoderProgram(const QString& program) { encoderProgram_ = program; }

  // "Rip selected tracks": checks the artist and album, locks the door and
  // marks the first ticked row; the next tick starts it.
  void RipButtonClick();
  // One tick of the timer. True when the tick belongs to the drive watch.
  bool RipTimerTimer();
  // "Abort", and the stop of every failure and of the end: deletes the
  // unfinished track's file and song, unlocks the door, enables the inputs.
  void AbortButtonClick();
  // The first ticked row after the current track; -1 when none.
  int NextTrackToRip() const;
  // The title and artist tags of a row; "Unknown" for row -1.
  QString GetTrackTitle(int row) const;
  QString GetTrackArtist(int row) const;
  // The box of every rip failure: text, the error code line, caption "Error".
  static void ShowBassError(const QString& text, int errorCode);
  // The log's message for a track that could not be opened; "" for codes it does not know.
  static QString StreamErrorText(int code);

  bool IsRipping() const { return ripping_; }
  int CurrentTrack() const { return currentTrack_; }
  int TickCounter() const { return tickCounter_; }
  // A track reader or a preview is held.
  bool HoldsStream() const;

 private:
  void finishTrack();
  void finishAll(const TSongPtr& lastSong);
  void pumpBlock();
  void startTrack();
  // The song of the track being started; seconds: the track's length.
  TSongPtr makeSong(const Mp3Encoder::Tags& tags, const QString& path, const QString& category,
                    int seconds) const;
  // A track's file is complete (its encoder has exited): the comment and the cover go into its tag.
  void completeFile(const TSongPtr& song) const;
  void setInputsEnabled(bool enabled);
  void freeStream();
  void embedCover(const TSongPtr& song) const;
  void refileLibrary();

  Ui::TRipperForm& ui_;
  CdDrives& drives_;
  TrackPreview& preview_;
  RipperPartner* partner_ = nullptr;
  QString encoderProgram_ = QStringLiteral("lame");
  std::unique_ptr<Mp3Encoder> encoder_;
  std::unique_ptr<CdTrackReader> stream_;
  QByteArray block_;
  TSongPtr song_;
  QString path_;
  int currentTrack_ = -1;
  int lastRippedTrack_ = -1;
  int tickCounter_ = 0;
  int lastErrorCode_ = 0;
  bool ripping_ = false;
};
