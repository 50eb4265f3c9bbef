#pragma once
// The audio engine's device list as the test gives it, or its failure.

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <utility>

#include "settings/AudioDeviceNames.h"

class FixedDeviceNames : public AudioDeviceNames {
 public:
  explicit FixedDeviceNames(QStringList names = {}) : names_(std::move(names)) {}
  QStringList DeviceNames() override {
    if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
    return names_;
  }

  QString failure;  // non-empty: the list throws with this message

 private:
  QStringList names_;
};
