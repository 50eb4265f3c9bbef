#pragma once
// Process-wide values every part of the player reads. They are set on the GUI
// thread during start-up; restartCmd and ApplicationClosing change later.

#include <QString>
#include <atomic>

extern QString CommandLineArgs;   // the command line without the program path
extern QString APPDIR;            // program folder (holds configuration/, skins/, ...)
extern QString DATADIR;           // the user's data folder of the player
extern int WindowsVersion;        // kept for the "Vista or later" branches: always 61
extern QString ProgramVersion;    // four single digits, "5.2.0.4"
extern int ProgramVersionNumber;  // 5204 for "5.2.0.4"
extern bool FirstRun;             // no "FirstTimeEver" section or an old configuration
extern QString restartCmd;        // "", a restart command line, or "ResetSettings"
extern std::atomic<bool> ApplicationClosing;
// The longest the exit waits for a worker thread that may be inside an outside
// library (a tag read, the streaming service): then the exit goes on without
// it, saves what is left and ends the process, which ends the thread too.
inline constexpr int kExitThreadWaitMs = 2000;
// The news panel shows once per news version: raised when the news change.
inline constexpr int NewsVersion = 1;

inline const QString kVariousArtists = QStringLiteral("Various Artists");
inline const QString kFieldSeparator = QStringLiteral("}|{");
inline const QString kResetSettings = QStringLiteral("ResetSettings");

// Whether the player runs in a window rather than on the whole screen:
// "windowed" on its command line.
bool RunsWindowedByCommandLine();

// The program version the build compiled in, four single digits ("5.2.0.4").
QString CompiledProgramVersion();
// The version number of a version text: its four dot-separated numbers
// a.b.c.d give a*1000 + b*100 + c*10 + d; any other text gives 0.
int VersionNumberOf(const QString& version);
