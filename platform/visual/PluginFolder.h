#pragma once
// The loader's guard: a plug-in is only loaded from inside the folder the player allows (its
// program folder), judged after "..", "." and symbolic links are resolved.

#include <QString>

namespace PluginFolder {

// The canonical path of the file `path` names (a relative path counts from `root`) when it is
// an existing file inside `root`; otherwise empty, with the reason in *why.
QString resolveInside(const QString& path, const QString& root, QString* why);

}  // namespace PluginFolder
