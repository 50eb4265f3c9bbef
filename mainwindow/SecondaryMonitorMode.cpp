/*
 * Switches the secondary monitor to the configured mode and back, both through the backend's
 * ApplyMode(). Both directions rest on the snapshot given at construction: it names the output,
 * and its size and rate are what Restore() applies. Without a valid snapshot both return false
 * before the settings or the backend are touched. Neither method records that it ran, so Restore()
 * applies the snapshot even if Set() was not called or failed.
 */
#include "mainwindow/SecondaryMonitorMode.h"

#include "core/TPropertyStorage.h"
#include "platform/display/DisplayModeBackend.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"

// Named, not anonymous: the unity build puts this file beside others.
namespace SecondaryMonitorLimits {
// Beyond these no monitor shows a picture; such a value is a typing error.
constexpr int kLowestSide = 100;
constexpr int kHighestSide = 16384;
constexpr int kLowestRefreshHz = 20;
constexpr int kHighestRefreshHz = 500;
}  // namespace SecondaryMonitorLimits

SecondaryMonitorMode::SecondaryMonitorMode(DisplayModeBackend& backend,
                                           const DisplayModeSnapshot& secondaryDisplayMode)
    : backend_(backend), secondaryDisplayMode_(secondaryDisplayMode) {}

bool SecondaryMonitorMode::Set() {
  if (!secondaryDisplayMode_.valid) {
    Log::message(QStringLiteral("Main: no secondary monitor, no display mode is set"));
    return false;
  }
  using namespace SecondaryMonitorLimits;
  // Each value is checked on its own, so a bad one falls back alone: Width "abc" with height "600"
  // asks for 640 x 600.
  const int width = readSetting(QStringLiteral("Width"), 640, kLowestSide, kHighestSide);
  // The key is spelt in lower case in every settings file written so far.
  const int height = readSetting(QStringLiteral("height"), 480, kLowestSide, kHighestSide);
  const int frequency = readSetting(QStringLiteral("Frequency"), 85, kLowestRefreshHz, kHighestRefreshHz);
  const QString& output = secondaryDisplayMode_.outputName;
  // Logged before the attempt, so after a failed switch this line is followed by the error below.
  Log::message(QStringLiteral("Main: secondary monitor <%1> set to %2x%3 at %4 Hz")
                   .arg(output)
                   .arg(width)
                   .arg(height)
                   .arg(frequency));
  if (backend_.ApplyMode(output, width, height, frequency)) return true;
  Log::error(QStringLiteral("Main: the secondary monitor <%1> kept its display mode").arg(output));
  return false;
}

bool SecondaryMonitorMode::Restore() {
  if (!secondaryDisplayMode_.valid) {
    Log::message(QStringLiteral("Main: no secondary monitor, no display mode is restored"));
    return false;
  }
  const QString& output = secondaryDisplayMode_.outputName;
  const QSize size = secondaryDisplayMode_.modeSize;
  Log::message(QStringLiteral("Main: secondary monitor <%1> restored to %2x%3 at %4 Hz")
                   .arg(output)
                   .arg(size.width())
                   .arg(size.height())
                   .arg(secondaryDisplayMode_.refreshRate));
  if (backend_.ApplyMode(output, size.width(), size.height(), secondaryDisplayMode_.refreshRate)) return true;
  Log::error(QStringLiteral("Main: the secondary monitor <%1> was not restored").arg(output));
  return false;
}

int SecondaryMonitorMode::readSetting(const QString& key, int def, int lowest, int highest) {
  // Read as text, so a value that is no number can be told from a missing one.
  const QString text =
      TPropertyStorage::ReadString(QStringLiteral("SecondaryMonitor"), key, QString::number(def));
  // An empty optional means the text is no integer. The limits themselves are allowed: for
  // Frequency, 20 and 500 pass, while "600" parses but is above 500, so the error is logged and 85
  // is returned. The default is returned without a range check, so callers must pass one that lies
  // within their limits.
  const std::optional<int> value = IniDocument::parseInteger(text);
  if (value && *value >= lowest && *value <= highest) return *value;
  Log::error(QStringLiteral("Main: [SecondaryMonitor] %1 <%2> is not a number from %3 to %4, %5 is used")
                 .arg(key, text)
                 .arg(lowest)
                 .arg(highest)
                 .arg(def));
  return def;
}
