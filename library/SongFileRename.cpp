#include "library/SongFileRename.h"

#include <QDir>
#include <QList>
#include <cstring>

#include "core/CompanionFiles.h"
#include "core/TSong.h"
#include "library/FileMove.h"
#include "library/SongPathRules.h"
#include "platform/log/Log.h"

namespace {

struct Move {
  QString from;
  QString to;
};

void LogRefused(const QString& path, const QString& newName, const QString& reason) {
  Log::error(QStringLiteral("Rename refused: %1 <%2> to <%3>").arg(reason, path, newName));
}

bool Refuse(RenameRefusal* refusal, RenameRefusal::Cause cause, const QString& detail = QString()) {
  if (refusal) *refusal = {cause, detail};
  return false;
}

// A name that stays inside the folder and names a file of its own.
bool IsBareFileName(const QString& name) {
  if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// The first target taken by an entry of the folder: the same name, or the same
// name in another case unless that entry is the file moving there (a change
// of case only). "" when all are free.
QString TakenTarget(const QString& folder, const QList<Move>& moves) {
  const QStringList entries =
      QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  QStringList targets;
  for (const Move& move : moves) {
    const QString target = FileNamePart(move.to);
    const QString folded = target.toCaseFolded();
    // Two companions of one new name (a song named "x.cdg") would meet there.
    if (targets.contains(folded)) return move.to;
    targets << folded;
    for (const QString& entry : entries) {
      if (entry == target) return move.to;
      if (entry.toCaseFolded() == folded && entry != FileNamePart(move.from)) return move.to;
    }
  }
  return {};
}

}  // namespace

bool RenameSongFile(TSong& song, const QString& newName, RenameRefusal* refusal) {
  Log::MethodScope scope(QStringLiteral("RenameSongFile"));
  if (refusal) *refusal = {};
  const QString oldPath = song.GetFileName();
  const int slash = oldPath.lastIndexOf(QLatin1Char('/'));
  if (!IsBareFileName(newName) || slash < 0) {
    LogRefused(oldPath, newName, QStringLiteral("not a file name"));
    return Refuse(refusal, newName.trimmed().isEmpty() ? RenameRefusal::Cause::EmptyName
                                                       : RenameRefusal::Cause::NotAFileName);
  }
  const QString folder = slash == 0 ? QStringLiteral("/") : oldPath.left(slash);
  const QString newPath = oldPath.left(slash + 1) + newName;
  if (newPath == oldPath) return true;

  // A record of the new name gives the companions' new names by the song's own rules.
  const TSong renamed(QString(), QString(), QString(), newPath, QString(), QString(), QString(), QString(), 0,
                      0);
  QList<Move> moves{{oldPath, newPath}};
  const Move companions[] = {{song.GetCdgFile(), renamed.GetCdgFile()},
                             {song.GetSongCover(), renamed.GetSongCover()},
                             {song.GetSongThumb(), renamed.GetSongThumb()}};
  for (const Move& companion : companions) {
    const QString found = FindCompanionFile(companion.from);
    if (!found.isEmpty()) moves.append({found, companion.to});
  }
  const QString taken = TakenTarget(folder, moves);
  if (!taken.isEmpty()) {
    LogRefused(oldPath, newName, QStringLiteral("<%1> exists").arg(taken));
    return Refuse(refusal, RenameRefusal::Cause::NameTaken, FileNamePart(taken));
  }

  for (int i = 0; i < moves.size(); ++i) {
    const int error = FileMove::MoveFile(moves[i].from, moves[i].to);
    if (error == 0) continue;
    const QString why = QString::fromLocal8Bit(std::strerror(error));
    Log::error(QStringLiteral("Unable to rename <%1> to <%2>: %3").arg(moves[i].from, moves[i].to, why));
    // Back as they were, so the song and its companions keep one name.
    for (int done = i - 1; done >= 0; --done) {
      if (FileMove::MoveFile(moves[done].to, moves[done].from) != 0) {
        Log::error(QStringLiteral("Unable to move <%1> back to <%2>").arg(moves[done].to, moves[done].from));
      }
    }
    return Refuse(refusal, RenameRefusal::Cause::MoveFailed, why);
  }
  song.SetFileName(newPath);
  Log::message(QStringLiteral("Renamed <%1> to <%2>").arg(oldPath, newPath));
  return true;
}
