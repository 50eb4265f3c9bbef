#pragma once
// Where the cover-preloading thread says that its walk has ended. The library
// browser implements it; it is called on the walking thread.

class CoversLoadedSink {
 public:
  virtual ~CoversLoadedSink() = default;
  // The walk has ended, whichever way; called once per walk.
  virtual void SetCoversLoaded() = 0;
};
