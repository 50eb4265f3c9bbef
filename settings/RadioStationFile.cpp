/*
 * Proposes a title for a station file and copies the file into its genre's folder under the data
 * folder. CopyIntoGenre checks the genre, makes the folder, reads the source and then saves it;
 * the first step that fails ends the copy. Failures come back as texts in the Outcome for the
 * caller to show, and are logged here.
 */
#include "settings/RadioStationFile.h"

#include <QDir>
#include <QFileInfo>

#include "core/FileSizeCaps.h"
#include "core/ProgramFolders.h"
#include "core/Translator.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SavedFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

QString RadioStationFile::OfferedTitle(const QString& file) {
  IniDocument document;
  if (!document.load(file, FileSizeCaps::kRadioStations) && !document.loadRefusal().isEmpty())
    Log::error(QStringLiteral("RadioStations: ") + document.loadRefusal());
  // Also reached after a failed load: without a title the file name below takes over.
  const QString title = document.readString(QStringLiteral("playlist"), QStringLiteral("Title1"), {});
  if (!title.isEmpty()) return title;
  const QString name = QFileInfo(file).fileName();
  // "Jazz.pls" becomes "Jazz". A name of four characters or fewer gives an empty title; without
  // qMax the negative count would make left return the whole name.
  return name.left(qMax(0, name.size() - 4));
}

bool RadioStationFile::IsPlainGenre(const QString& genre) {
  return !genre.isEmpty() && !genre.startsWith(QLatin1Char('.')) && !genre.contains(QLatin1Char('/')) &&
         !genre.contains(QLatin1Char('\\')) && !genre.contains(QStringLiteral(".."));
}

RadioStationFile::Outcome RadioStationFile::CopyIntoGenre(const QString& file, const QString& genre) {
  Outcome outcome;
  const QString folder = DataFolder() + QStringLiteral("/Radiostations/") + genre;
  // The genre is tested first, so a refused one such as "../x" never reaches mkpath. A folder that
  // already exists passes.
  if (!IsPlainGenre(genre) || !QDir().mkpath(folder)) {
    outcome.message = Translate(QStringLiteral("Unable to create directory")) + QStringLiteral(" <") +
                      folder + QStringLiteral(">");
    outcome.caption = Translate(QStringLiteral("Error occured!"));
    Log::message(outcome.message);
    return outcome;
  }
  const QString target = folder + QLatin1Char('/') + QFileInfo(file).fileName();
  // A file that already lies in the genre's folder is not copied onto itself; the call still
  // succeeds and returns its path.
  if (QFileInfo(file).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
    // Read within the cap and never opened unless a regular file: a pipe or a
    // device picked as a station would block the settings window or fill the disk.
    const RegularFile::Result source = RegularFile::Read(file, FileSizeCaps::kRadioStations);
    // An empty reason means success, so each failing branch has to fill it.
    QString reason;
    if (source.status == RegularFile::Status::Missing)
      reason = QStringLiteral("Unable to read <%1>: no such file").arg(file);
    else if (!source.read())
      reason = RegularFile::RefusalText(file, source);
    if (source.read() && !SavedFile::Save(target, source.bytes, &reason))
      reason = SavedFile::FailureText(target, reason);
    if (!reason.isEmpty()) {
      Log::error(QStringLiteral("Error: unable to copy radio <%1> to <%2>: %3").arg(file, target, reason));
      outcome.message = QStringLiteral("Unable to copy radio station file! Error <%1>").arg(reason);
      outcome.caption = Translate(QStringLiteral("Error"));
      outcome.warning = true;
      return outcome;
    }
  }
  outcome.copiedPath = target;
  return outcome;
}
