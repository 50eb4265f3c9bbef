#pragma once
// The genres the tag editor offers, in the order it lists them.

#include <QStringList>

// The 148 genre names.
const QStringList& GenreNames();
