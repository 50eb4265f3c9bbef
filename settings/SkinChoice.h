#pragma once
// Which item of the skins list stands for the configured skin once the skins
// folder has been listed: the item of the same file name, or else the default
// skin, which the dialog then loads because the window could not have.

#include <QString>
#include <QStringList>

class SkinChoice {
 public:
  static const QString kDefaultSkin;  // "The Qorvane.zip"

  // fileNames: the file name of every list item, in list order; configured:
  // the stored skin, a full path counting by its file name.
  SkinChoice(const QStringList& fileNames, const QString& configured);

  // The configured file name, as matched and logged.
  const QString& Configured() const { return configured_; }
  // The item to select; -1 only for an empty list.
  int Selected() const { return selected_; }
  // The configured skin is in the list: the window has it on screen already.
  bool Matched() const { return matched_; }

 private:
  QString configured_;
  int selected_ = -1;
  bool matched_ = false;
};
