#pragma once
// Where the library's device list and its outputs come from: the sound server through SDL, or a
// scripted set that tests give the library (AudioLibrary::setOutputBackendFactory).

#include <QString>
#include <QStringList>
#include <memory>

#include "platform/audio/OutputBackend.h"

class OutputBackendFactory {
 public:
  virtual ~OutputBackendFactory() = default;

  // The named outputs as they are now (asked again at each enumeration, so an output plugged in
  // later appears); false when there is no sound server to ask at all.
  virtual bool outputs(QStringList* names) = 0;
  // An output by name; the empty name is the system's default output.
  virtual std::unique_ptr<OutputBackend> create(const QString& name) = 0;
};
