#pragma once
// The genres the ripper offers for the ID3 tag, after an empty first row (no genre).

#include <QStringList>

const QStringList& RipperGenres();
