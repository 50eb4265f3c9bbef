#include "library/KnownPaths.h"

#include <algorithm>
#include <thread>

KnownPaths::KnownPaths(const std::vector<TSongPtr>& songs, int threads) {
  // Reading 100,000 names is as slow as walking their folders: it is shared
  // out, and a file is then looked up in each share.
  const size_t partCount = std::clamp<size_t>(size_t(std::max(threads, 1)), 1, songs.size() / 1000 + 1);
  parts_.resize(partCount);
  const size_t share = (songs.size() + partCount - 1) / partCount;
  std::vector<std::thread> helpers;
  for (size_t i = 1; i < partCount; ++i) {
    const size_t from = std::min(songs.size(), i * share);
    const size_t count = std::min(songs.size(), from + share) - from;
    helpers.emplace_back([this, &songs, from, count, i] { read(songs.data() + from, count, parts_[i]); });
  }
  read(songs.data(), std::min(songs.size(), share), parts_[0]);
  for (std::thread& helper : helpers) helper.join();
}

void KnownPaths::read(const TSongPtr* songs, size_t count, Part& part) {
  part.paths.reserve(qsizetype(count));
  for (size_t i = 0; i < count; ++i) part.paths.append(songs[i]->GetFileName());
  part.groups.reserve(part.paths.size() / 8 + 1);
  QStringView previousFolder;
  Group* group = nullptr;
  for (const QString& path : std::as_const(part.paths)) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QStringView folder = QStringView(path).left(slash + 1);
    // Songs of one folder mostly come one after another: no hash for those.
    // (The group is taken afresh after each insertion, which may move it.)
    if (!group || folder != previousFolder) {
      group = &part.groups[folder];
      previousFolder = folder;
    }
    group->names.push_back({QStringView(path).mid(slash + 1), false});
  }
}

bool KnownPaths::Take(const QString& folder, const QString& name) {
  if (!haveLast_ || folder != lastFolder_) {
    haveLast_ = true;
    lastFolder_ = folder;
    lastGroups_.clear();
    for (Part& part : parts_) {
      const auto found = part.groups.find(QStringView(folder));
      if (found == part.groups.end()) continue;
      Group& group = found.value();
      if (!group.sorted) {
        std::sort(group.names.begin(), group.names.end(),
                  [](const Name& a, const Name& b) { return a.name < b.name; });
        group.sorted = true;
      }
      lastGroups_.push_back(&group);
    }
  }
  bool taken = false;
  for (Group* group : lastGroups_) {
    std::vector<Name>& names = group->names;
    auto at = std::lower_bound(names.begin(), names.end(), QStringView(name),
                               [](const Name& a, QStringView b) { return a.name < b; });
    // A file the library holds twice is found for both.
    for (; at != names.end() && at->name == QStringView(name); ++at) {
      taken = taken || !at->taken;
      at->taken = true;
    }
  }
  return taken;
}

QStringList KnownPaths::Remaining() const {
  QStringList remaining;
  for (const Part& part : parts_) {
    for (auto group = part.groups.cbegin(); group != part.groups.cend(); ++group) {
      for (const Name& name : group->names) {
        if (!name.taken) remaining.append(group.key().toString() + name.name.toString());
      }
    }
  }
  return remaining;
}
