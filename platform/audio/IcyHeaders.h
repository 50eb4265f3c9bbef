#pragma once
// A station's ICY response headers as the player keeps them: "icy-name: x\n..."
// lines, each trimmed, become NUL-ended entries and the list ends with an
// empty one; no headers give nothing.

#include <QByteArray>

QByteArray IcyHeaderEntries(const QByteArray& headers);
