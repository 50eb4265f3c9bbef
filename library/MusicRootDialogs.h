#pragma once
// Plain Qt dialogs for the root commands: the folder picker (starting in the
// folder remembered as [SettingsForm] RootsPath), the name question and the
// warnings. The settings dialog may replace them with its own.

#include "library/MusicRootCommands.h"

class QWidget;
class TRootNameForm;

// Fills pickFolder, askName and warn of hooks with dialogs over parent; the
// name is asked by nameForm when given (the factory's), else by a plain box.
void UseQtDialogs(MusicRootHooks& hooks, QWidget* parent, TRootNameForm* nameForm = nullptr);
