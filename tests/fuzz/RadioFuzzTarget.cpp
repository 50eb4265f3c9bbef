// Fuzz target for what a radio station hands the player. The first byte
// picks the reader: the station lists (RadioStations.ini, shipped or the
// user's), a station's playlist (.pls, .m3u, .asx) as a stream location
// answers with it and as a file the user adds, the stream's ICY headers, its
// ICY title blocks and its Ogg comments; the rest is the input.

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "mainwindow/RadioStationsFile.h"
#include "platform/audio/IcyHeaders.h"
#include "platform/audio/StreamPlaylist.h"
#include "playback/RadioTitles.h"
#include "settings/RadioStationFile.h"
#include "tests/fuzz/FuzzFile.h"

namespace {

void shown(const QString& text) {
  if (text.isEmpty()) std::abort();  // "0" when there is nothing to show
  RadioTitles::ShownText(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  switch (data[0] % 7) {
    case 0:
    case 1: {
      const auto kind =
          data[0] % 7 == 0 ? RadioStationsFile::ListKind::Shipped : RadioStationsFile::ListKind::User;
      const QString file = FuzzFile(QStringLiteral("RadioStations.ini"), bytes);
      const QList<RadioStationsFile::Group> groups =
          RadioStationsFile::Read(file, kind, QStringLiteral("/d/data"));
      QList<RadioStationsFile::Node> nodes;
      for (const RadioStationsFile::Group& group : groups) {
        nodes.append({0, group.name, {}});
        for (const RadioStationsFile::Station& station : group.stations)
          nodes.append({1, station.name, station.path});
      }
      RadioStationsFile::Text(nodes, QStringLiteral("/d/data"));
      break;
    }
    case 2:
      RadioStationFile::OfferedTitle(FuzzFile(QStringLiteral("station.pls"), bytes));
      break;
    case 3:
      // The player asks for the entries only when the bytes look like a playlist; any bytes must do.
      StreamPlaylist::looksLikePlaylist(bytes);
      StreamPlaylist::entries(bytes, QStringLiteral("http://127.0.0.1:8000/radio/list.pls"));
      break;
    case 4:
      shown(RadioTitles::DoICYMeta(IcyHeaderEntries(bytes)));
      break;
    case 5:
      shown(RadioTitles::DoTagMeta(bytes));
      break;
    default:
      shown(RadioTitles::DoOGGMeta(bytes));
      break;
  }
  return 0;
}
