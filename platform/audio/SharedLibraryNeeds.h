#pragma once
// The libraries a shared library needs (its ELF file's DT_NEEDED names), and
// the order that opens them one at a time, each after the libraries it needs.
// Opening a large library in one go holds the dynamic loader's locks until it
// and everything it pulls in are mapped and bound, and every thread that
// starts a thread or opens a plugin meanwhile waits; opened one by one, each
// hold is one library's worth.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace SharedLibraryNeeds {

// The names a 64-bit ELF file of this machine's byte order needs, in its
// order; empty when the file is not one, is not a regular file or does not
// read within its caps.
std::vector<std::string> Read(const QString& path);

// names with everything they need, found by name in folders (the first
// folder holding a regular file of that name wins), each after what it needs
// and each once. A name found in no folder is kept, needing nothing known.
std::vector<std::string> LeavesFirst(const std::vector<std::string>& names, const QStringList& folders);

// The folders the system's loader searches by default: those of
// LD_LIBRARY_PATH, then the C library's folder and its /usr twin.
QStringList SystemFolders();

}  // namespace SharedLibraryNeeds
