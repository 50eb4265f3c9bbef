// Fuzz target for the stand-in streaming service's readers: its catalogue
// file (users, tracks, top lists, the playlist container), read from a file
// under its cap and written back to the same catalogue (fields that end in CR
// aside), and its fault names.
// The first byte picks the reader; the rest is the input.

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "tests/fuzz/FuzzFile.h"
#include "tests/support/streaming/SimCatalogue.h"
#include "tests/support/streaming/SimFaults.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  if (data[0] % 2 == 0) {
    const SimCatalogue catalogue = SimCatalogue::ReadFile(FuzzFile(QStringLiteral("catalogue.txt"), bytes));
    for (const SimTrackEntry& track : catalogue.tracks) catalogue.TrackIndexOf(track.id);
    const QByteArray text = catalogue.ToText();
    // A field that ends in CR loses it when its line's CR LF is read back; any other reads back whole.
    if (!text.contains('\r') && SimCatalogue::Parse(text).ToText() != text) std::abort();
  } else {
    SimFaults::FromText(QString::fromUtf8(bytes));
  }
  return 0;
}
