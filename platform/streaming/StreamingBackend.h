#pragma once
// Which streaming backend the program talks to. The shipped one is "none";
// a shared library named by QORVANE_STREAMING_BACKEND (built in this tree,
// for checks) may stand in. The choice is made once, when the first session
// is made.

#include <QString>

class StreamingService;

// The program's backend, chosen at the first call.
StreamingService& ProgramStreamingService();

// The service of the backend library at path; a file that cannot be loaded or
// has no entry point is logged and answers the "none" backend.
StreamingService& LoadStreamingBackend(const QString& path);

// The "none" backend of the process.
StreamingService& NoStreamingBackend();
