#pragma once
// The player's one choice of mixer: the environment variable QORVANE_MIXER=null
// gives the null mixer, anything else the sound cards through ALSA. When ALSA
// finds no sound card, "Mixer: no sound card found" is logged, once per process.

#include <memory>

#include "platform/mixer/SoundMixer.h"

std::unique_ptr<SoundMixer> MakeSoundMixer();

// Lets the next mixer made log a missing sound card again (tests).
void ForgetMixerNotices();
