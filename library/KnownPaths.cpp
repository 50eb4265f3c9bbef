#include "library/KnownPaths.h"

#include <algorithm>

KnownPaths::KnownPaths(const std::vector<TSongPtr>& songs) {
  paths_.reserve(qsizetype(songs.size()));
  for (const TSongPtr& song : songs) paths_.append(song->GetFileName());
  groups_.reserve(paths_.size() / 8 + 1);
  QStringView previousFolder;
  Group* group = nullptr;
  for (const QString& path : std::as_const(paths_)) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QStringView folder = QStringView(path).left(slash + 1);
    // Songs of one folder mostly come one after another: no hash for those.
    // (The group is taken afresh after each insertion, which may move it.)
    if (!group || folder != previousFolder) {
      group = &groups_[folder];
      previousFolder = folder;
    }
    group->names.push_back({QStringView(path).mid(slash + 1), false});
  }
}

bool KnownPaths::Take(const QString& folder, const QString& name) {
  if (!haveLast_ || folder != lastFolder_) {
    haveLast_ = true;
    lastFolder_ = folder;
    const auto found = groups_.find(QStringView(folder));
    lastGroup_ = found == groups_.end() ? nullptr : &found.value();
    if (lastGroup_ && !lastGroup_->sorted) {
      std::sort(lastGroup_->names.begin(), lastGroup_->names.end(),
                [](const Name& a, const Name& b) { return a.name < b.name; });
      lastGroup_->sorted = true;
    }
  }
  if (!lastGroup_) return false;
  std::vector<Name>& names = lastGroup_->names;
  auto at = std::lower_bound(names.begin(), names.end(), QStringView(name),
                             [](const Name& a, QStringView b) { return a.name < b; });
  bool taken = false;
  // A file the library holds twice is found for both.
  for (; at != names.end() && at->name == QStringView(name); ++at) {
    taken = taken || !at->taken;
    at->taken = true;
  }
  return taken;
}

QStringList KnownPaths::Remaining() const {
  QStringList remaining;
  for (auto group = groups_.cbegin(); group != groups_.cend(); ++group) {
    for (const Name& name : group->names) {
      if (!name.taken) remaining.append(group.key().toString() + name.name.toString());
    }
  }
  return remaining;
}
