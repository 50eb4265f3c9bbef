#pragma once
// The main window as the library's edits reach it: the layout and tag
// options, the playing song, the queue, a Yes/No box and the library file.
// Owned by the window, made before its library.

#include "library/LibraryEditPartners.h"

class TMainForm;

class MainFormEditPartners : public LibraryEditPartners {
 public:
  explicit MainFormEditPartners(TMainForm& form) : form_(form) {}

  int SortMode() const override;
  bool UseTags() const override;
  bool IsCurrentSong(const TSongPtr& song) override;
  void RemoveFromQueue(const TSongPtr& song) override;
  bool Confirm(const QString& question) override;
  void ExportLibrary() override;

 private:
  TMainForm& form_;
};
