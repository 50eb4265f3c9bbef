#pragma once
// The language dialog answered by the test: each question takes the next
// answer (or throws the failure), and the questions are counted.

#include <QString>
#include <QStringList>
#include <stdexcept>

#include "core/LanguageNameAsker.h"

class FakeLanguageNameAsker : public LanguageNameAsker {
 public:
  QString AskLanguageName() override {
    ++questions;
    if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
    return answer;
  }

  QString answer;
  QString failure;  // non-empty: the question throws with this message
  int questions = 0;
};
