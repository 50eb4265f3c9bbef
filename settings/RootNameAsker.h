#pragma once
// The root-name dialog as the settings dialog asks it: the program's dialog,
// a double in tests.

#include <QString>

class RootNameAsker {
 public:
  virtual ~RootNameAsker() = default;

  // The name the operator gives the folder ("" for none); a null proposal
  // leaves the dialog's edit as it stands.
  virtual QString AskRootName(const QString& folder, const QString& proposal) = 0;
};
