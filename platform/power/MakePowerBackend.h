#pragma once
// The player's one choice of power backend: the environment variable
// QORVANE_POWER=record gives the recorder, anything else the running system.

#include <memory>

#include "platform/power/PowerBackend.h"

std::unique_ptr<PowerBackend> MakePowerBackend();
