#include "mainwindow/ready/ReadySteps.h"

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/ready/ReadyStepTargets.h"
#include "platform/log/Log.h"

void ReadySteps::Run() {
  Log::MethodScope scope(QStringLiteral("ReadySteps"));
  targets_.RestartRemoteControl();
  targets_.LogInToStreaming();
  StoreNotFirstRun();
  targets_.RefreshPlaylistManager();
  targets_.FocusBack();
  targets_.SelectFirstLibraryRow();
  Log::message(QStringLiteral("Enabling keyboard hook"));
  targets_.EnableKeyHook();
  targets_.ShowIconBars();
  ShowNewsOnce();
}

// Written through at once (on the saver thread): a player cut from power before its orderly exit
// must not start as a first run again (the default skin, the default bands).
// A store that holds the section already says so: it is left as it is, so a
// start that changes nothing writes nothing.
void ReadySteps::StoreNotFirstRun() {
  TPropertyStorage* store = TPropertyStorage::Instance();
  const QString section = QStringLiteral("FirstTimeEver");
  if (store == nullptr || store->Document().hasSection(section)) return;
  TPropertyStorage::WriteBool(section, QStringLiteral("FirstTime"), false);
  // Handed to the saver thread: the window does not wait for the disk's sync.
  store->SaveInBackground(
      QStringLiteral("Ready: Unable to store that the first run is over <%1>: ").arg(store->Path()));
}

int ReadySteps::StoredNewsVersion() {
  const QString stored =
      TPropertyStorage::ReadString(kMainFormSection, QStringLiteral("InfoVersion"), QStringLiteral("-1"));
  bool number = false;
  const int version = stored.trimmed().toInt(&number);
  return number ? version : -1;
}

void ReadySteps::ShowNewsOnce() {
  const int stored = StoredNewsVersion();
  if (stored == NewsVersion) return;
  Log::message(QStringLiteral("Ready: News version <%1>, shown <%2>").arg(NewsVersion).arg(stored));
  targets_.ShowNewsPanel();
  TPropertyStorage::WriteInteger(kMainFormSection, QStringLiteral("InfoVersion"), NewsVersion);
}
