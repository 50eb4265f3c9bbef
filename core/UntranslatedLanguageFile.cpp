/*
 * Builds the starting file for a new language from the English one. Create checks that the target
 * name is free, loads the English file, passes it through FlaggedCopyOf and saves the result. An
 * English file that cannot be loaded does not stop it: the copy is then made from whatever the
 * document holds.
 */
#include "core/UntranslatedLanguageFile.h"

#include <QDir>
#include <QFileInfo>

#include "core/FileSizeCaps.h"
#include "platform/files/SavedFile.h"

namespace UntranslatedLanguageFile {

namespace {
const QString kVersionSection = QStringLiteral("VERSION");
}  // namespace

IniDocument FlaggedCopyOf(const IniDocument& english) {
  IniDocument copy;
  copy.setEncoding(TextEncoding::Utf8);
  for (const QString& section : english.sections()) {
    // Decided once per section, so every key in the version section keeps its value unflagged.
    const bool version = section.compare(kVersionSection, Qt::CaseInsensitive) == 0;
    for (const QString& key : english.keys(section)) {
      // The cut comes before the flags are added, so the closing ">>" survives; a flagged value
      // has at most 999 + 4 = 1003 characters.
      const QString value = english.readString(section, key, QString()).left(kMaxValueLength);
      copy.writeString(section, key, version ? value : QStringLiteral("<<") + value + QStringLiteral(">>"));
    }
  }
  return copy;
}

Outcome Create(const QString& languagesFolder, const QString& name, QString* englishProblem,
               QString* failure) {
  const QString target = languagesFolder + QLatin1Char('/') + name + QStringLiteral(".ini");
  const QFileInfo existing(target);
  // A dangling link counts too: saving would put a file where it points.
  if (existing.exists() || existing.isSymLink()) return Outcome::AlreadyThere;
  IniDocument english;
  const QString source = languagesFolder + QStringLiteral("/english.ini");
  if (!english.load(source, FileSizeCaps::kLanguage) && englishProblem) {
    *englishProblem = english.loadRefusal().isEmpty()
                          ? QStringLiteral("No file <") + source + QLatin1Char('>')
                          : english.loadRefusal();
  }
  QDir().mkpath(languagesFolder);
  QString reason;
  if (!FlaggedCopyOf(english).save(target, {}, &reason)) {
    if (failure) *failure = SavedFile::FailureText(target, reason);
    return Outcome::NotWritten;
  }
  return Outcome::Created;
}

}  // namespace UntranslatedLanguageFile
