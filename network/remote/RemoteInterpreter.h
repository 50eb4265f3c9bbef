#pragma once
// Runs the requests of remote clients. The server calls it on the GUI thread,
// one request at a time (a command that lets events run may see another
// client's request nested inside it).

#include <QString>

class RemoteClient;

class RemoteInterpreter {
 public:
  virtual ~RemoteInterpreter() = default;

  // request: the fields without the closing "DONE", joined by ";".
  virtual void OnHandleCommand(RemoteClient& client, const QString& request) = 0;
};
