#pragma once
// The main window as the library's edits and the tag editor reach it: the
// layout and tag options, the playing song, the queue, a Yes/No box, the
// library file and the filing of an edited song.
// Owned by the window, made before its library.

#include "library/LibraryEditPartners.h"
#include "library/TagEditorPartner.h"

class TMainForm;

class MainFormEditPartners : public LibraryEditPartners, public TagEditorPartner {
 public:
  explicit MainFormEditPartners(TMainForm& form) : form_(form) {}

  int SortMode() const override;
  bool UseTags() const override;
  bool IsCurrentSong(const TSongPtr& song) override;
  void RemoveFromQueue(const TSongPtr& song) override;
  bool Confirm(const QString& question) override;
  void ExportLibrary() override;
  void RefileSong(const QString& oldCategory, const QString& oldSubCategory, const TSongPtr& song) override;

 private:
  TMainForm& form_;
};
