#pragma once
// The rows of the settings dialog's option list as designed: the option
// captions with their level underscores, grouped under header rows.

#include <QStringList>

QStringList PropertyListRows();
