#pragma once
// Asks the user which of several disc records is the disc in the drive.

#include <QStringList>

class EntryChooser {
 public:
  virtual ~EntryChooser() = default;
  // Shows the titles modally and returns the chosen row, -1 for none. offerInternet shows the
  // "Try internet lookup" button for this showing only.
  virtual int ChooseEntry(const QStringList& titles, bool offerInternet) = 0;
  // The user asked for the internet instead (kept from one showing to the next until cancelled).
  virtual bool TryInternet() const = 0;
};
