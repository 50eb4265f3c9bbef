/*
 * Answers from the option flags on each call, keeping no copy.
 */
#include "mainwindow/skin/CustomGraphicsOption.h"

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"

bool CustomGraphicsOption::CustomGraphicsOn() const {
  return OptionFlags::isPropertyOn(OptionCaption::kUseCustomLibraryGraphics);
}
