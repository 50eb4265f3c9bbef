#include "settings/RadioStationFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "core/FileSizeCaps.h"
#include "core/ProgramFolders.h"
#include "core/Translator.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

QString RadioStationFile::OfferedTitle(const QString& file) {
  IniDocument document;
  document.load(file, FileSizeCaps::kRadioStations);
  const QString title = document.readString(QStringLiteral("playlist"), QStringLiteral("Title1"), {});
  if (!title.isEmpty()) return title;
  const QString name = QFileInfo(file).fileName();
  return name.left(qMax(0, name.size() - 4));
}

bool RadioStationFile::IsPlainGenre(const QString& genre) {
  return !genre.isEmpty() && !genre.startsWith(QLatin1Char('.')) && !genre.contains(QLatin1Char('/')) &&
         !genre.contains(QLatin1Char('\\')) && !genre.contains(QStringLiteral(".."));
}

RadioStationFile::Outcome RadioStationFile::CopyIntoGenre(const QString& file, const QString& genre) {
  Outcome outcome;
  const QString folder = DataFolder() + QStringLiteral("/Radiostations/") + genre;
  if (!IsPlainGenre(genre) || !QDir().mkpath(folder)) {
    outcome.message = Translate(QStringLiteral("Unable to create directory")) + QStringLiteral(" <") +
                      folder + QStringLiteral(">");
    outcome.caption = Translate(QStringLiteral("Error occured!"));
    Log::message(outcome.message);
    return outcome;
  }
  const QString target = folder + QLatin1Char('/') + QFileInfo(file).fileName();
  if (QFileInfo(file).absoluteFilePath() != QFileInfo(target).absoluteFilePath()) {
    QFile::remove(target);
    errno = 0;
    if (!QFile::copy(file, target)) {
      const int code = errno;
      Log::message(QStringLiteral("Error: unable to copy radio <%1> to <%2>").arg(file, target));
      outcome.message = QStringLiteral("Unable to copy radio station file! Error <%1>").arg(code);
      outcome.caption = Translate(QStringLiteral("Error"));
      outcome.warning = true;
      return outcome;
    }
  }
  outcome.copiedPath = target;
  return outcome;
}
