#include "core/TQuivFactory.h"

#include <QString>

#include "platform/log/Log.h"

TQuivFactory* TQuivFactory::Instance() {
  static TQuivFactory factory;
  return &factory;
}

void TQuivFactory::SetMainForm(QWidget* mainForm) { mainForm_ = mainForm; }

QWidget* TQuivFactory::GetMainForm() const {
  if (!mainForm_) Log::error(QStringLiteral("Factory: Main form not created yet"));
  return mainForm_;
}
