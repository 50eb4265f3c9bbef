#pragma once
// The frame every remote request runs in: logged, under the play queue's lock
// on every way out, refused with "Error: Application not ready!" until the
// player is ready, else answered with the echo line, the command's body and
// ";DONE;". A request the command cannot read (a field missing, a number that
// is none) ends with "Error: Invalid request!" and ";DONE;"; a command that
// fails otherwise ends its reply where it stood. Either way the client goes on
// with its next request.

#include "network/remote/RemoteInterpreter.h"

class RemoteTargets;

class RemoteCommandFrame : public RemoteInterpreter {
 public:
  // The refusal before the player is ready: these bytes and nothing else.
  static constexpr char kNotReady[] = "Error: Application not ready!";
  // The status of a request the command cannot read.
  static constexpr char kInvalidRequest[] = "Error: Invalid request!";

  // targets outlives the frame; without targets the player counts as not ready.
  explicit RemoteCommandFrame(RemoteTargets* targets) : targets_(targets) {}

  void OnHandleCommand(RemoteClient& client, const QString& request) override;

 private:
  void Answer(RemoteClient& client, const QString& request);

  RemoteTargets* targets_;
};
