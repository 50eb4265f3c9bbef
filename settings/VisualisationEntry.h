#pragma once
// One item of the visualisation list: the name shown and what it plays (a
// plug-in's full path, or a built-in renderer's identifier).

#include <QString>

struct VisualisationEntry {
  QString name;
  QString target;
};
