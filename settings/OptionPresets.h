#pragma once
// The three fixed option sets of the "More Options" page: "Party settings"
// hides what a guest could misuse, "Admin settings" shows everything, and the
// standard set is what a fresh installation starts with. Each is a list of
// options in the order they are applied; options a set does not name keep
// their state.

#include <QString>
#include <utility>
#include <vector>

namespace OptionPresets {

using Settings = std::vector<std::pair<QString, bool>>;

// Covers in the browser and the main cover window: on, except in the
// cover-art layouts (7 to 9), which draw covers of their own in the library.
bool CoverRule(int libraryViewMode);

Settings Party(int libraryViewMode);
Settings Admin(int libraryViewMode);
Settings Standard(int libraryViewMode);

}  // namespace OptionPresets
