#pragma once
// Finds a read disc's titles: in the local copy of the freedb database when the data folder
// holds one (walked on a worker thread), else, or when it has no match, from the selected freedb
// server. Keeps the server list and the last record accepted, which "Apply track numbers" parses
// again. The requests wait in a local event loop; meanwhile IsBusy() is true.

#include <QObject>
#include <QString>
#include <QStringList>

#include "network/ripper/CCDDBTrackPosition.h"
#include "network/ripper/FreedbClient.h"
#include "network/ripper/LocalDbScanner.h"

class FreedbLookupTarget;

class FreedbLookup : public QObject {
  Q_OBJECT
 public:
  // localDatabase: the folder of the local copy; without it every lookup asks the server.
  FreedbLookup(FreedbLookupTarget& target, const QString& localDatabase, QObject* parent = nullptr);
  ~FreedbLookup() override;

  // Rebuilds the server list from the selected server's mirrors.
  void GetSites();
  // Looks up the disc just read: locally when the folder exists, else on the server.
  void Start(int discId, const CdToc& toc);
  // The server lookup: query, choice among several, read, parse. logFailures: a failed request
  // is logged (the road from a disc read); the road from the local scan stays silent.
  void CheckDisk(bool logFailures = true);
  // Accepts a read reply or a local entry: stores it and writes it into the window.
  void HandleDiscReply(const QString& text);
  // "Apply track numbers" changed: the stored record is parsed again.
  void applyTrackNumCheckBoxChange();

  // A local scan or a request runs; a new disc check waits for it to end.
  bool IsBusy() const { return scanning_ || client_.IsBusy(); }
  const QString& StoredRecord() const { return storedRecord_; }

 private slots:
  void LocalDBScanFileFound(const QString& folder, const QString& path);
  void LocalDBScanReady();

 private:
  bool readRecord(const QString& category, const QString& discId, bool logFailures);
  void chooseInexactMatch(const QString& reply, bool logFailures);
  void logFailure(const QString& error, bool logFailures) const;

  FreedbLookupTarget& target_;
  QString localDatabase_;
  FreedbClient client_;
  LocalDbScanner scanner_;
  int discId_ = -1;
  CdToc toc_;
  QByteArray searchKey_;
  int keyByte_ = 0;
  QStringList matches_;
  QString storedRecord_;
  bool scanning_ = false;
};
