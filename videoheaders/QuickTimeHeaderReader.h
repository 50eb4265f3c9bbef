#pragma once
// Reads the movie header of a QuickTime file (play time) and the picture size
// of its last video track, walking the atoms from one to the next.

#include <QByteArray>
#include <QtGlobal>
#include <optional>

class VideoHeaderStream;
struct VideoHeaderFields;

class QuickTimeHeaderReader {
 public:
  explicit QuickTimeHeaderReader(VideoHeaderStream& stream) : stream_(stream) {}

  // Adds what the header tells to fields; an atom out of place ends the
  // reading with what was found before it.
  void ReadInto(VideoHeaderFields& fields);

 private:
  struct Atom {
    qint64 start = 0;
    quint64 size = 0;  // 0: "to the end of the file"
    qint64 headerBytes = 8;
    QByteArray type;
    qint64 FirstChild() const { return start + headerBytes; }
  };
  enum class TrackOutcome { Continue, Stop };

  std::optional<Atom> atomAt(qint64 offset);
  // The atom after atom, empty at the end of the file (or of limit) or when
  // atom's size cannot lead anywhere.
  std::optional<Atom> nextAtom(const Atom& atom, qint64 limit);
  TrackOutcome readTrack(const Atom& track, VideoHeaderFields& fields);

  VideoHeaderStream& stream_;
};
