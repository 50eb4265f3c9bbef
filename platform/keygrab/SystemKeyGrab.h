#pragma once
// Takes keys from every window of the display, whichever has the focus: a key taken reaches no
// window and goes to a key hook handler instead. The keys are those a SystemKeySource gives.
// GUI thread only.

class SystemKeyGrab {
 public:
  virtual ~SystemKeyGrab() = default;

  // Takes the source's keys; a second Enable changes nothing.
  virtual void Enable() = 0;
  // Asks the source again: keys it no longer gives are let go, new ones taken. Nothing before Enable.
  virtual void Refresh() = 0;
  // Lets go of every key; Enable takes them again.
  virtual void Disable() = 0;
};
