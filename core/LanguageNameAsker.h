#pragma once
// What the settings dialog needs to ask the name of a new language: the
// language dialog in the program, a double in tests.

#include <QString>

class LanguageNameAsker {
 public:
  virtual ~LanguageNameAsker() = default;

  // Shows the question modally; the name as typed, "" when the operator cancelled.
  virtual QString AskLanguageName() = 0;
};
