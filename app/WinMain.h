#pragma once

#include <QStringList>

class TQorvaneApplication;

// The entry routine: the first and the last code of the player on the GUI
// thread. Sets up the folders, the log, the single-instance lock, the
// settings store, the factory and the configuration, runs the main window's
// message loop, and then records the configuration version, deletes the
// factory and the settings store (which writes the settings file) and lets
// the main window carry out a pending restart. arguments: the command line
// after the program path. Returns the exit code: 0.
//
// The player's own process ends without freeing what it holds once every file
// is written and closed (LeaveMemoryToSystem): a large library's songs would
// otherwise be freed one by one, for seconds. Callers that go on after it
// (tests) get control back with everything freed.
enum class ProcessEnd { Return, LeaveMemoryToSystem };
int WinMain(TQorvaneApplication& application, const QStringList& arguments,
            ProcessEnd end = ProcessEnd::Return);
