#pragma once
// Where a channel's sound comes from: a decoder, or another channel through a pitch shifter.
// Called only from non-real-time threads (decoder threads, seeks, decode-channel reads), one at a
// time per source (the channel serialises them).

#include <QByteArray>
#include <cstdint>

// Texts a stream carries besides sound, in the layouts the engine's tag readers expect.
struct StreamTags {
  QByteArray meta;  // "StreamTitle='...';StreamUrl='...';" of a Shoutcast/Icecast stream
  QByteArray icy;   // the ICY response headers, each ended by a NUL, the list by another NUL
  QByteArray ogg;   // "key=value" comments, each ended by a NUL, the list by another NUL
};

class ChannelSource {
 public:
  virtual ~ChannelSource() = default;

  virtual int sampleRate() const = 0;
  virtual int channels() const = 0;
  // Frames of the whole source, -1 when unknown.
  virtual int64_t lengthFrames() const = 0;

  // Up to maxFrames interleaved float frames; 0 at the end (also after a decoding failure that
  // cannot be skipped: broken files end early rather than fail).
  virtual int read(float* frames, int maxFrames) = 0;
  // Places the next read at `frame`; false when the source cannot seek there.
  virtual bool seek(int64_t frame) = 0;

  // Makes a read that waits for the network give up; safe from any thread.
  virtual void abort() {}
  // Windows Media streams announce new metadata with their own sync type.
  virtual bool windowsMedia() const { return false; }
  // The stream's tags when they changed since the last call.
  virtual bool takeTags(StreamTags* tags) { return false; }
};
