#pragma once
// A text that ends another one, kept as a view into the longer text's memory
// rather than a copy of its own: a browse-tree row's key is its category
// followed by its caption, so the caption needs no text of its own.

#include <QString>

// tail itself when whole does not end with it (or either is empty); otherwise
// a text equal to tail that shares whole's characters. Ending whole, it ends
// with whole's terminating null as every text does.
QString SharedTail(const QString& whole, const QString& tail);
