#pragma once
// Told when the station now playing sends a new title (stream-title metadata or Windows Media
// metadata). Called on the audio library's sync thread, never on the UI thread: an implementation
// hands the change over to the UI thread itself. It must outlive the radio channel it was given
// with; StopRadio and StopAll end that channel.

class RadioMetadataListener {
 public:
  virtual ~RadioMetadataListener() = default;
  virtual void RadioMetadataChanged() = 0;
};
