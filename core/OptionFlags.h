#pragma once
// The program-wide option interface: every part of the player asks its on/off
// options here by caption (see OptionCaptions.h). The answers come from the
// settings dialog's option list; before that list exists or has been translated
// every option reads false and changes are dropped. Safe to call from any thread.

#include <QString>

namespace OptionFlags {

int FindProperty(const QString& key);
bool isPropertyOn(const QString& key);
bool isPropertyEnabled(const QString& key);
// On and offered: the second-monitor options are checked but switched off
// where the machine has one monitor.
bool isPropertyOnAndEnabled(const QString& key);
void setProperty(const QString& key, bool on);
void setProperty(const QString& key, bool on, bool enabled);

}  // namespace OptionFlags
