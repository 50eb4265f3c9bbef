#include "videoheaders/QuickTimeHeaderReader.h"

#include "videoheaders/VideoHeaderFields.h"
#include "videoheaders/VideoHeaderStream.h"

namespace {

constexpr qint64 kTimeScaleOffset = 20;   // in "mvhd", after size, type, version, flags and two dates
constexpr qint64 kTrackWidthOffset = 84;  // in "tkhd", 16.16 fixed point; the height follows
constexpr qint64 kTrackHeightOffset = 88;
constexpr qint64 kComponentTypeOffset = 12;  // in "hdlr", after size, type, version and flags

}  // namespace

std::optional<QuickTimeHeaderReader::Atom> QuickTimeHeaderReader::atomAt(qint64 offset) {
  if (!stream_.Seek(offset)) return std::nullopt;
  const std::optional<quint32> size = stream_.ReadBE32();
  std::optional<QByteArray> type = stream_.ReadFourCC();
  if (!size || !type) return std::nullopt;
  Atom atom;
  atom.start = offset;
  atom.size = *size;
  atom.type = *type;
  if (*size == 1) {  // the real size follows the type in 64 bits
    const std::optional<quint64> largeSize = stream_.ReadBE64();
    if (!largeSize) return std::nullopt;
    atom.size = *largeSize;
    atom.headerBytes = 16;
  }
  return atom;
}

std::optional<QuickTimeHeaderReader::Atom> QuickTimeHeaderReader::nextAtom(const Atom& atom, qint64 limit) {
  // A size of 0 runs to the end of the file and one smaller than the atom's own
  // header would never move on: either ends the walk.
  if (atom.size < quint64(atom.headerBytes)) return std::nullopt;
  if (atom.start >= limit || atom.size >= quint64(limit - atom.start)) return std::nullopt;
  return atomAt(atom.start + qint64(atom.size));
}

void QuickTimeHeaderReader::ReadInto(VideoHeaderFields& fields) {
  fields.format = QStringLiteral("QuickTime");
  const qint64 fileEnd = stream_.Size();
  std::optional<Atom> movie = atomAt(0);
  if (movie && movie->type == "mdat") movie = nextAtom(*movie, fileEnd);
  if (!movie || movie->type != "moov") return;

  const std::optional<Atom> movieHeader = atomAt(movie->FirstChild());
  if (!movieHeader || movieHeader->type != "mvhd" || !stream_.Seek(movieHeader->start + kTimeScaleOffset))
    return;
  const std::optional<quint32> timeScale = stream_.ReadBE32();
  const std::optional<quint32> duration = stream_.ReadBE32();
  if (!timeScale || !duration) return;
  if (*timeScale != 0)
    fields.durationMs = VideoHeaderFields::RoundHalfUp(double(*duration) / *timeScale * 1000);

  for (std::optional<Atom> atom = nextAtom(*movieHeader, fileEnd); atom; atom = nextAtom(*atom, fileEnd)) {
    if (atom->type == "trak" && readTrack(*atom, fields) == TrackOutcome::Stop) return;
  }
}

QuickTimeHeaderReader::TrackOutcome QuickTimeHeaderReader::readTrack(const Atom& track,
                                                                     VideoHeaderFields& fields) {
  const std::optional<Atom> trackHeader = atomAt(track.FirstChild());
  if (!trackHeader || trackHeader->type != "tkhd") return TrackOutcome::Stop;
  if (!stream_.Seek(trackHeader->start + kTrackWidthOffset)) return TrackOutcome::Stop;
  const std::optional<quint16> width = stream_.ReadBE16();
  if (!width || !stream_.Seek(trackHeader->start + kTrackHeightOffset)) return TrackOutcome::Stop;
  const std::optional<quint16> height = stream_.ReadBE16();
  if (!height) return TrackOutcome::Stop;

  // The track's children end with the track; one whose size is no help ends at the file's end.
  const qint64 fileEnd = stream_.Size();
  const bool trackSizeKnown =
      track.size >= quint64(track.headerBytes) && track.size <= quint64(fileEnd - track.start);
  const qint64 trackEnd = trackSizeKnown ? track.start + qint64(track.size) : fileEnd;
  std::optional<Atom> media = trackHeader;
  while (media && media->type != "mdia") media = nextAtom(*media, trackEnd);
  if (!media) return TrackOutcome::Continue;

  const std::optional<Atom> mediaHeader = atomAt(media->FirstChild());
  if (!mediaHeader || mediaHeader->type != "mdhd") return TrackOutcome::Stop;
  const std::optional<Atom> handler = nextAtom(*mediaHeader, fileEnd);
  if (!handler || handler->type != "hdlr" || !stream_.Seek(handler->start + kComponentTypeOffset) ||
      !stream_.Expect("mhlr"))
    return TrackOutcome::Stop;
  const std::optional<QByteArray> subtype = stream_.ReadFourCC();
  if (!subtype) return TrackOutcome::Stop;
  if (*subtype == "vide") {
    fields.width = *width;
    fields.height = *height;
  }
  return TrackOutcome::Continue;
}
