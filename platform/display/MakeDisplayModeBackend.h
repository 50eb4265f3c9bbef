#pragma once
// The player's one choice of display-mode backend: the environment variable
// QORVANE_DISPLAY=record gives the recorder, anything else the running system.

#include <memory>

#include "platform/display/DisplayModeBackend.h"

std::unique_ptr<DisplayModeBackend> MakeDisplayModeBackend();
