#pragma once
// Which streaming backend the program talks to. The shipped one is "none";
// a shared library named by QORVANE_STREAMING_BACKEND (built in this tree,
// for checks) may stand in. The choice is made once, when the first session
// is made.

#include <QString>
#include <QtGlobal>

class StreamingService;

// The largest backend library loaded: a streaming library with everything it
// bundles is some tens of MiB.
inline constexpr qint64 kMaxStreamingBackendBytes = 256LL * 1024 * 1024;

// The program's backend, chosen at the first call.
StreamingService& ProgramStreamingService();

// The service of the backend library at path; a file that cannot be loaded or
// has no entry point is logged and answers the "none" backend. Only a regular
// file of at most kMaxStreamingBackendBytes is loaded: a FIFO or a device
// would block the start in the loader, and a huge file fill the memory.
StreamingService& LoadStreamingBackend(const QString& path);

// The "none" backend of the process.
StreamingService& NoStreamingBackend();
