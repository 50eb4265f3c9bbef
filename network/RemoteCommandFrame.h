#pragma once
// The frame every remote request runs in: logged, under the play queue's lock
// on every way out, refused with "Error: Application not ready!" until the
// player is ready, else answered with the echo line, the command's body and
// ";DONE;". A command that throws ends its reply where it stood; the client
// goes on with its next request.

#include <QStringList>

#include "network/RemoteInterpreter.h"

class RemoteReply;
class RemoteTargets;

class RemoteCommandFrame : public RemoteInterpreter {
 public:
  // The refusal before the player is ready: these bytes and nothing else.
  static constexpr char kNotReady[] = "Error: Application not ready!";

  // targets outlives the frame; without targets the player counts as not ready.
  explicit RemoteCommandFrame(RemoteTargets* targets) : targets_(targets) {}

  void OnHandleCommand(RemoteClient& client, const QString& request) override;

 private:
  void Answer(RemoteClient& client, const QString& request);
  // The command word's body; an unknown word adds nothing.
  void RunCommand(const QStringList& fields, RemoteReply& reply);

  RemoteTargets* targets_;
};
