#pragma once
// Where the window resource placed each control of the main window, in design
// pixels relative to its parent: the input of the screen scaling.

#include <QString>
#include <QWidget>

#include "core/TStringListEx.h"

struct DesignRect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

class DesignRects {
 public:
  // Every named control inside window, parents before their children.
  void Collect(const QWidget* window);
  // False when the control has no rectangle.
  // Replaces name's rectangle, or adds it.
  void Put(const QString& name, DesignRect rect);
  bool Find(const QString& name, DesignRect& rect) const;
  // Takes name's rectangle out, if it has one.
  void Remove(const QString& name);
  int Count() const { return list_.Count(); }
  const TStringListEx<DesignRect>& List() const { return list_; }

 private:
  void collectChildren(const QWidget* parent);

  TStringListEx<DesignRect> list_;
};
