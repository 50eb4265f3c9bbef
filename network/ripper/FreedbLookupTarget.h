#pragma once
// What the freedb lookup reads and fills in the ripper window.

#include <QString>
#include <QStringList>

#include "network/ripper/DiscRecordParser.h"

class EntryChooser;

class FreedbLookupTarget {
 public:
  virtual ~FreedbLookupTarget() = default;
  // The server row every request goes to ("host:port").
  virtual QString SelectedServer() const = 0;
  // Replaces the server rows and selects the first.
  virtual void SetServers(const QStringList& rows) = 0;
  virtual int TrackRowCount() const = 0;
  virtual bool ApplyTrackNumbers() const = 0;
  // Writes a parsed record into the window: titled rows ticked, artist and album replaced.
  virtual void ShowDiscRecord(const DiscRecordFields& fields) = 0;
  virtual EntryChooser& Chooser() = 0;
};
