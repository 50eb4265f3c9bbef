#pragma once
// The questions the duplicates finder puts to the operator.
// QtDuplicatesDialogs opens the real boxes; tests answer through a fake.

#include <QString>

class DuplicatesDialogs {
 public:
  virtual ~DuplicatesDialogs() = default;

  // A Yes/No question before files are deleted: true only for Yes.
  virtual bool Confirm(const QString& question) = 0;
  virtual void Warn(const QString& text) = 0;
  // One existing folder; "" when cancelled.
  virtual QString ChooseFolder(const QString& title) = 0;
};
