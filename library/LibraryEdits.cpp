#include "library/LibraryEdits.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

#include "core/CompanionFiles.h"
#include "core/Translator.h"
#include "library/FileMove.h"
#include "library/LibraryCategories.h"
#include "library/LibraryEditPartners.h"
#include "library/LibraryTarget.h"
#include "library/LibraryUpdateBracket.h"
#include "library/MusicRootPos.h"
#include "platform/log/Log.h"

namespace {
QString errorText(int code) {
  return QString::number(code) + QStringLiteral(" ") + QString::fromLocal8Bit(std::strerror(code));
}
}  // namespace

LibraryEdits::LibraryEdits(LibraryTarget& library, LibraryEditPartners& partners)
    : library_(library), partners_(partners) {}

void LibraryEdits::categoriesOf(const TSong& song, QString& category, QString& subCategory) const {
  GetCategories(partners_.SortMode(), category, subCategory, song);
}

void LibraryEdits::InsertSong(const TSongPtr& song) {
  if (!song) return;
  QString category, subCategory;
  categoriesOf(*song, category, subCategory);
  LibraryUpdateBracket bracket(library_);
  library_.AddSong(category, subCategory, song, true);
}

bool LibraryEdits::RemoveSong(const TSongPtr& song) {
  if (!song || partners_.IsCurrentSong(song)) return false;
  // A song the library does not hold stays where it is, in the queue too.
  if (!library_.HoldsSong(song)) {
    Log::error(QStringLiteral("RemoveSong: Song=<%1> is not in the library").arg(song->GetFileName()));
    return false;
  }
  partners_.RemoveFromQueue(song);
  QString category, subCategory;
  categoriesOf(*song, category, subCategory);
  LibraryUpdateBracket bracket(library_);
  return library_.RemoveSong(category, subCategory, song, true);
}

void LibraryEdits::MoveSong(const QString& oldCategory, const QString& oldSubCategory, const TSongPtr& song) {
  // Without tags songs are filed by names from their paths, which a tag edit does not change.
  if (!song || !partners_.UseTags()) return;
  // Only a song taken out is filed again: never a second filing.
  if (!library_.RemoveSong(oldCategory, oldSubCategory, song, false)) return;
  QString category, subCategory;
  categoriesOf(*song, category, subCategory);
  library_.AddSong(category, subCategory, song, false);
}

void LibraryEdits::AddSpotifyLibrary(const std::vector<TSongPtr>& songs) {
  LibraryUpdateBracket bracket(library_);
  library_.AddSubLibrary(QStringLiteral("Spotify"), -1);
  for (const TSongPtr& song : songs) {
    if (!song) continue;
    QString category, subCategory;
    categoriesOf(*song, category, subCategory);
    library_.AddSong(category, subCategory, song, false);
  }
  library_.SortLibrary();
}

bool LibraryEdits::MoveSingleSong(const TSongPtr& song, const QStringList& rootFolders,
                                  const QString& targetName, const QString& targetFolder, bool reAdd) {
  if (!song || song->GetCategory() == targetName) return false;
  // Moved files must leave the library with their song, and be filed once.
  if (!library_.HoldsSong(song)) {
    Log::error(QStringLiteral("MoveSingleSong: Song=<%1> is not in the library").arg(song->GetFileName()));
    return false;
  }
  QString category, subCategory;
  categoriesOf(*song, category, subCategory);
  const QString from = song->GetFileName();
  const int root = GetMusicRootPos(from, rootFolders);
  if (root < 0) return false;
  const QString& rootFolder = rootFolders.at(root);
  // The whole path below the root is kept, however long.
  const auto targetOf = [&](const QString& path) { return targetFolder + PathWithinRoot(rootFolder, path); };
  const QString to = targetOf(from);
  const QString toFolder = QFileInfo(to).absolutePath();
  if (!QDir().mkpath(toFolder)) {
    Log::error(QStringLiteral("Error creating path: ") + toFolder);
    return false;
  }
  if (const int code = FileMove::MoveFile(from, to); code != 0) {
    Log::error(QStringLiteral("File <%1> NOT moved! Error <%2>").arg(from, errorText(code)));
    return false;
  }
  Log::message(QStringLiteral("File <%1> moved to <%2>").arg(from, to));

  // Companions are found whatever the case of their names.
  if (song->HasCdg()) {
    const QString cdg = FindCompanionFile(song->GetCdgFile());
    if (!cdg.isEmpty()) {
      const QString cdgTo = targetOf(cdg);
      if (const int code = FileMove::MoveFile(cdg, cdgTo); code != 0) {
        Log::error(QStringLiteral("File <%1> NOT moved! Error <%2>").arg(cdg, errorText(code)));
      } else {
        Log::message(QStringLiteral("File <%1> moved to <%2>").arg(cdg, cdgTo));
      }
    }
  }
  // The song's own cover pictures are copied, never over an existing file;
  // album and folder pictures stay for the songs still beside them.
  for (const QString& picture :
       {song->GetSongCover(), song->GetSongThumb(), song->GetLegacySongCover(), song->GetLegacySongThumb()}) {
    const QString found = FindCompanionFile(picture);
    if (!found.isEmpty())
      FileMove::CopyFile(found, toFolder + QLatin1Char('/') + QFileInfo(found).fileName());
  }

  if (!library_.RemoveSong(category, subCategory, song, false)) return true;
  if (reAdd) {
    song->SetCategory(targetName);
    song->SetFileName(to);
    library_.AddSong(category, subCategory, song, false);
  }
  return true;
}

int LibraryEdits::MoveSongsToOtherRoot(const std::vector<TSongPtr>& songs, const QStringList& rootFolders,
                                       const QStringList& rootNames, int targetIndex) {
  if (songs.empty() || targetIndex < 0 || targetIndex >= rootFolders.size()) return 0;
  if (!partners_.Confirm(Translate(QStringLiteral("Do you really want to move the songs?")))) return 0;
  int moved = 0;
  {
    LibraryUpdateBracket bracket(library_);
    // A copy: moving changes the list the songs came from.
    const std::vector<TSongPtr> copy = songs;
    for (const TSongPtr& song : copy) {
      if (MoveSingleSong(song, rootFolders, rootNames.at(targetIndex), rootFolders.at(targetIndex), true))
        ++moved;
    }
    library_.SortLibrary();
  }
  partners_.ExportLibrary();
  return moved;
}

bool LibraryEdits::MoveSingleSongToOtherRoot(const TSongPtr& song, const QStringList& rootFolders,
                                             const QStringList& rootNames, int targetIndex) {
  if (!song || targetIndex < 0 || targetIndex >= rootFolders.size()) return false;
  // The engine reads the playing file by its path until the song ends.
  if (partners_.IsCurrentSong(song)) {
    Log::message(
        QStringLiteral("MoveSingleSongToOtherRoot: <%1> plays - not moved").arg(song->GetFileName()));
    return false;
  }
  bool moved = false;
  {
    LibraryUpdateBracket bracket(library_);
    moved = MoveSingleSong(song, rootFolders, rootNames.at(targetIndex), rootFolders.at(targetIndex), true);
    library_.SortLibrary();
  }
  partners_.ExportLibrary();
  return moved;
}
