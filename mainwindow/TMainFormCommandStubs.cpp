// Commands of the icon bars and skin buttons whose work arrives with later
// pieces of work; until then each only logs its name. The comment beside each
// names the piece of work that fills it.

#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "settings/AccessPasswords.h"
#include "ui_TMainForm.h"

namespace {
void notYet(const char* command) { Log::MethodScope scope(QString::fromLatin1(command)); }
}  // namespace
