#pragma once
// What the translation check needs of the translation editor window: it is
// handed the entries still waiting for a translation, shown modally, and
// returns the edited entries. Each entry carries its own section and key, so an
// edit always lands on the entry it was made for.

#include <QString>
#include <vector>

struct TranslationEntry {
  QString section;
  QString key;
  QString value;
};

class TranslationEditor {
 public:
  // How the editor was closed.
  enum Result { kCancelled = 0, kSaved = 1, kSavedToShare = 2, kOnlineFileDownloaded = 4 };

  virtual ~TranslationEditor() = default;

  virtual void ClearEntries() = 0;
  virtual void SetEntries(const std::vector<TranslationEntry>& entries) = 0;
  // The entries as the operator left them, in the order they were given.
  virtual std::vector<TranslationEntry> Entries() const = 0;
  virtual void SetColumnTitles(const QString& english, const QString& language) = 0;
  virtual void SetLanguageVersion(int version) = 0;
  // Shows the editor modally and returns one of Result.
  virtual int ShowModal() = 0;
};
