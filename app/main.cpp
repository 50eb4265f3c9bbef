#include "app/TQorvaneApplication.h"
#include "app/WinMain.h"

int main(int argc, char** argv) {
  TQorvaneApplication application(argc, argv);
  return WinMain(application, application.arguments().mid(1));
}
