#pragma once
// The running player as the CD ripper sees it: the library's roots and edits,
// the browser that sorts and shows the new album, the engine's devices and
// the cover finder. Owned by the window, given to the ripper when it opens.

#include "network/ripper/RipperPartner.h"

class TMainForm;

class MainFormRipperPartner : public RipperPartner {
 public:
  explicit MainFormRipperPartner(TMainForm& form) : form_(form) {}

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
  TMainForm& form_;
};
