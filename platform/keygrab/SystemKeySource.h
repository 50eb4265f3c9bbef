#pragma once
// Says which keys are to be taken from every window of the display, whichever has the focus.

#include <QStringList>

class SystemKeySource {
 public:
  virtual ~SystemKeySource() = default;

  // The keys as shortcut texts (KeyText::ShortCutText); asked again after every change.
  virtual QStringList SystemWideKeys() const = 0;
};
