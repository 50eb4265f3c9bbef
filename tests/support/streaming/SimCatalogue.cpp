/*
 * Converts a catalogue between its tab-separated text and vectors of plain structs. ReadFile loads
 * bytes and hands them to Parse, which picks a record type from the first field of each line;
 * ToText writes the same records back, grouped by kind. The order of lines of one kind is kept,
 * which matters for the playlist tree, where folder starts and ends nest by position.
 */
#include "tests/support/streaming/SimCatalogue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace {

// Empty pieces are dropped: "a,,b" gives two ids, and an empty text gives none instead of one
// empty id.
std::vector<QByteArray> SplitIds(const QByteArray& text) {
  std::vector<QByteArray> ids;
  for (const QByteArray& id : text.split(','))
    if (!id.isEmpty()) ids.push_back(id);
  return ids;
}

QByteArray JoinIds(const std::vector<QByteArray>& ids) {
  QByteArray text;
  for (const QByteArray& id : ids) {
    if (!text.isEmpty()) text += ',';
    text += id;
  }
  return text;
}

}  // namespace

SimCatalogue SimCatalogue::Parse(const QByteArray& text) {
  SimCatalogue catalogue;
  for (QByteArray line : text.split('\n')) {
    if (line.endsWith('\r')) line.chop(1);
    const QList<QByteArray> fields = line.split('\t');
    // Splitting yields at least one field even for a blank line, so index 0 exists; a blank line
    // then matches no kind.
    const QByteArray& kind = fields[0];
    if (kind == "user" && fields.size() >= 3) {
      catalogue.users.push_back({fields[1], fields[2]});
    } else if (kind == "track" && fields.size() >= 10) {
      SimTrackEntry track;
      track.id = fields[1];
      track.title = fields[2];
      track.artist = fields[3];
      track.album = fields[4];
      track.year = fields[5].toInt();
      track.index = fields[6].toInt();
      track.durationMs = fields[7].toInt();
      track.popularity = fields[8].toInt();
      track.available = fields[9] == "1";
      // The cover is optional, so a track line is accepted with ten fields, the kind included.
      if (fields.size() >= 11) track.cover = QByteArray::fromHex(fields[10]);
      catalogue.tracks.push_back(track);
    } else if (kind == "toplist" && fields.size() >= 2) {
      catalogue.topLists.push_back({fields[1].toInt(), SplitIds(fields.value(2))});
    } else if (kind == "playlist" && fields.size() >= 2) {
      catalogue.container.push_back({0, fields[1], SplitIds(fields.value(2))});
    } else if (kind == "folder" && fields.size() >= 2) {
      catalogue.container.push_back({1, fields[1], {}});
    } else if (kind == "end") {
      catalogue.container.push_back({2, {}, {}});
    }
  }
  return catalogue;
}

SimCatalogue SimCatalogue::ReadFile(const QString& path) {
  if (path.isEmpty()) return {};
  // Opened without waiting for a writer: a FIFO is then refused by its type, not waited on.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  QByteArray text;
  struct stat info {};
  // When this test fails the text stays empty, and Parse turns it into an empty catalogue.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxFileBytes) {
    text.resize(qsizetype(info.st_size));
    qsizetype done = 0;
    while (done < text.size()) {
      const ssize_t got = ::read(fd, text.data() + done, size_t(text.size() - done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += got;
    }
    // The file may have shrunk since its size was taken; cutting here keeps unread filler bytes
    // out of the parser.
    text.truncate(done);
  }
  ::close(fd);
  return Parse(text);
}

// Nothing is escaped, so names and ids must hold no tab or line break, and ids no comma, to be
// read back unchanged.
QByteArray SimCatalogue::ToText() const {
  QByteArray text;
  for (const SimUser& user : users) text += "user\t" + user.name + '\t' + user.password + '\n';
  for (const SimTrackEntry& t : tracks) {
    text += "track\t" + t.id + '\t' + t.title + '\t' + t.artist + '\t' + t.album + '\t' +
            QByteArray::number(t.year) + '\t' + QByteArray::number(t.index) + '\t' +
            QByteArray::number(t.durationMs) + '\t' + QByteArray::number(t.popularity) + '\t' +
            (t.available ? "1" : "0") + '\t' + t.cover.toHex() + '\n';
  }
  for (const SimTopList& list : topLists)
    text += "toplist\t" + QByteArray::number(list.region) + '\t' + JoinIds(list.trackIds) + '\n';
  for (const SimContainerEntry& entry : container) {
    if (entry.type == 0) text += "playlist\t" + entry.name + '\t' + JoinIds(entry.trackIds) + '\n';
    if (entry.type == 1) text += "folder\t" + entry.name + '\n';
    if (entry.type == 2) text += "end\n";
  }
  return text;
}

// With duplicate ids the first entry wins; an unknown id gives -1.
int SimCatalogue::TrackIndexOf(const QByteArray& id) const {
  for (std::size_t i = 0; i < tracks.size(); ++i)
    if (tracks[i].id == id) return static_cast<int>(i);
  return -1;
}
