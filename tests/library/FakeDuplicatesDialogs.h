#pragma once
// The duplicates finder's questions answered from fields a test sets; what
// was asked is kept in order as "Name(text)" lines.

#include <QStringList>

#include "library/DuplicatesDialogs.h"

class FakeDuplicatesDialogs : public DuplicatesDialogs {
 public:
  bool Confirm(const QString& question) override {
    asked.append(QStringLiteral("Confirm(") + question + QLatin1Char(')'));
    return confirm;
  }
  void Warn(const QString& text) override { asked.append(QStringLiteral("Warn(") + text + QLatin1Char(')')); }
  QString ChooseFolder(const QString& title) override {
    asked.append(QStringLiteral("ChooseFolder(") + title + QLatin1Char(')'));
    return folder;
  }

  bool confirm = true;
  QString folder;
  QStringList asked;
};
