#pragma once
// Whether start-up has come through the library import and the player is ready. The import state
// answers it; the play loop counts a station's time on air only once the player is ready.

class ImportReadiness {
 public:
  virtual ~ImportReadiness() = default;

  // Any thread.
  virtual bool ApplicationReady() const = 0;
};
