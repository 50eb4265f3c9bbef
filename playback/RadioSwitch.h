#pragma once
// Radio mode as a song start and a pick reach it: the player implements it over its radio mode,
// which is made after the parts that use it.

class RadioSwitch {
 public:
  virtual ~RadioSwitch() = default;

  // Stops the station; with hidePanel leaves radio mode.
  virtual void StopRadio(bool hidePanel) = 0;
  // A song took over from the station: radio mode no longer has a station playing.
  virtual void RadioStationStopped() = 0;
};
