#pragma once
// Output devices the test decides: named outputs that come and go, some that refuse to open.
// Every output that opens is a virtual-clock "No sound" backend, so its capture tells the test
// which device a song reached.

#include <QSet>
#include <QStringList>
#include <memory>

#include "platform/audio/NullOutputBackend.h"
#include "platform/audio/OutputBackendFactory.h"

class ScriptedOutputs : public OutputBackendFactory {
 public:
  QStringList names;       // the named outputs the sound server lists now
  QSet<QString> refusing;  // outputs that fail to open ("" is the system's default)
  QStringList created;     // every output asked for, in order ("" for the default)

  bool outputs(QStringList* listed) override {
    *listed = names;
    return true;
  }

  std::unique_ptr<OutputBackend> create(const QString& name) override {
    created << name;
    if (refusing.contains(name)) return std::make_unique<RefusingOutput>();
    return std::make_unique<NullOutputBackend>(true);
  }

 private:
  class RefusingOutput : public OutputBackend {
   public:
    bool open(RenderFunction, void*) override { return false; }
    void close() override {}
    void wake() override {}
  };
};
