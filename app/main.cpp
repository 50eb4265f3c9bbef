#include <QApplication>

#include "core/ProcessValues.h"
#include "platform/log/Log.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  Log::message(QStringLiteral("Application: Running version <%1>").arg(ProgramVersion));
  return 0;
}
