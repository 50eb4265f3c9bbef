#pragma once
// The library roots: the rows of the settings dialog's roots list. Row 0 is
// always "All" (folder "Unknown"), one row per local root (name, folder,
// checked = shown in the library) and possibly the streaming row "Spotify".
// Row i is sub-library i of the library browser. Stored in [MusicRoots].

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

struct MusicRoot {
  QString name;
  QString path;  // without trailing "/"
  bool checked = true;
};

class MusicRoots {
 public:
  static const QString kAll;      // "All"
  static const QString kUnknown;  // "Unknown": folder of "All", name of a root not yet named
  static const QString kSpotify;  // "Spotify": name and folder of the streaming row
  // The most rows read from the settings file. Roots are added one by one
  // through the settings dialog, and a venue has a handful; a larger count is
  // a damaged file, whose every row would cost settings keys and a question
  // at start.
  static constexpr int kMostRows = 256;

  // Asked for a row stored as "Unknown": returns the name ("" for none).
  using NameAsker = std::function<QString(const QString& folder)>;

  MusicRoots();

  // Reads [MusicRoots] from the settings store, at most kMostRows rows; a row
  // with neither a name nor a folder stored is no root and is skipped. While
  // the player closes no name is asked: such a row keeps its stored "Unknown"
  // and is asked for at the next start. streamingAccount: a streaming
  // password is set, so the streaming row is added when the file has none.
  void Load(const NameAsker& askName, bool streamingAccount);
  // Writes Count and Name_i, Path_i, Checked_i of every row.
  void Save() const;

  int Count() const { return rows_.size(); }
  const MusicRoot& Row(int index) const { return rows_.at(index); }
  // The sub-library names of the rows, row 0 being the translated "All".
  QStringList RowCaptions() const;

  // Folders and names of the local roots (rows 1.. without the streaming row),
  // unchecked ones only with includeUnchecked. Index k of both is the same root.
  QStringList GetRootPaths(bool includeUnchecked) const;
  QStringList GetRootNames(bool includeUnchecked) const;
  // The name of a root folder (whole text, case-sensitive as the file system
  // is), "Unknown" when it is none.
  QString GetRootName(const QString& folder) const;
  // Row index of a local root folder (exact), -1 when none.
  int RowOfFolder(const QString& folder) const;
  bool IsLocalRow(int index) const;

  // Checks of the add command: an empty text when acceptable, else the warning.
  // The folder must exist and neither contain nor lie inside another root.
  QString CheckNewFolder(const QString& folder) const;
  QString CheckNewName(const QString& name) const;
  static bool IsReservedName(const QString& name);
  // A folder as stored: "/" separators, no trailing "/".
  static QString NormalizedFolder(const QString& folder);

  void AddRow(const MusicRoot& root);
  // Removes a row after row 0; its folder then names nothing any more.
  bool RemoveRow(int index);
  void SetChecked(int index, bool checked);

 private:
  QVector<MusicRoot> rows_;
};
