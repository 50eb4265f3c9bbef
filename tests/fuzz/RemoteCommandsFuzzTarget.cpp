// Fuzz target for the remote commands' reading of a request's fields: the
// input after its first byte is framed into requests as a client's bytes are,
// and each runs through the command frame against a small player (three songs,
// one queued, one playing, a playlist). Every request ends with ";DONE;" or the
// not-ready refusal (first byte 0 mod 8), and with the first byte's top bit set
// the queue and song locks are checked to be free again after them.

#include <QByteArrayView>
#include <QImage>
#include <cstdint>
#include <cstdlib>

#include "network/remote/RemoteCommandFrame.h"
#include "network/remote/RequestFraming.h"
#include "tests/network/FakeRemoteTargets.h"
#include "tests/network/RecordingRemoteClient.h"

namespace {

TSongPtr song(const char* artist, const char* title, const char* path) {
  return std::make_shared<TSong>(QString::fromUtf8(title), QString::fromUtf8(artist),
                                 QStringLiteral("Best Of"), QString::fromUtf8(path), QStringLiteral("Pop"),
                                 QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("A"), 200, 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FakeRemoteTargets targets;
  targets.state = data[0] % 8 == 0 ? 0 : 2;
  targets.library = {song("Abba", "Waterloo", "/m/Music/Abba/Waterloo.mp3"),
                     song("Caf\xC3\xA9", "Lumi\xC3\xA8re", "/m/Music/Cafe/Lumiere.flac"),
                     song("Zed", "Last", "/m/Mus/Zed/Last.ogg")};
  targets.queue = {targets.library[1]};
  targets.current = targets.library[0];
  targets.currentCover = QImage(2, 2, QImage::Format_RGB32);
  targets.currentCover.fill(Qt::red);
  targets.secondsLeft = 42;
  targets.playlists.insert(QStringLiteral("Party"), {targets.library[0], targets.library[2]});
  targets.checkedRoots = {QStringLiteral("Music"), QStringLiteral("Mus")};
  RecordingRemoteClient client;
  targets.clientResults.insert(client.Address(), {song("Stream", "Found", "spotify:track:1")});
  RemoteCommandFrame frame(&targets);
  FramingState framing;
  const FramedRead read =
      FrameRequests(framing, QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
  for (const QString& request : read.requests) {
    client.pieces.clear();
    frame.OnHandleCommand(client, request);
    const QByteArray reply = client.all();
    if (!reply.endsWith(";DONE;") && reply != RemoteCommandFrame::kNotReady && !client.closed) std::abort();
  }
  // Asking from another thread costs a thread start, so only when the first byte's top bit says so.
  if ((data[0] & 0x80) && !read.requests.isEmpty() && !targets.LockFree()) std::abort();
  return 0;
}
