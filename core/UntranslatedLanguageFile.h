#pragma once
// A new language starts as a copy of the English language file in which every
// text is flagged as still to be translated ("<<text>>", as the translation
// lookup flags a text it meets for the first time); only the file's version
// stays as it is, so the online check compares it as before.

#include <QString>

#include "platform/ini/IniDocument.h"

namespace UntranslatedLanguageFile {

// A value is read up to this many characters; the rest of a longer one is dropped.
inline constexpr int kMaxValueLength = 999;

// The copy of english with every value but those of the section "VERSION"
// (in any letter case) cut to kMaxValueLength and put between "<<" and ">>".
IniDocument FlaggedCopyOf(const IniDocument& english);

enum class Outcome {
  Created,
  // A file of that name is there; it is kept as it is.
  AlreadyThere,
  // The new file could not be written; failure says why.
  NotWritten,
};

// Makes languagesFolder/<name>.ini from languagesFolder/english.ini. A missing
// or refused English file makes an empty language file (its texts are added as
// they are met) and says why in englishProblem. name must be a safe file name
// (IsSafeFileName).
Outcome Create(const QString& languagesFolder, const QString& name, QString* englishProblem,
               QString* failure);

}  // namespace UntranslatedLanguageFile
