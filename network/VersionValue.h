#pragma once
// The number of a version text of the update check: one digit a part, the
// digits at characters 1, 3, 5 and 7 ("5.2.0.4" -> 5204). A text of another
// form ("5.10.0.1") has no number: std::nullopt.

#include <QString>
#include <optional>

std::optional<int> UpdateVersionValue(const QString& version);
