/*
 * Lets a user procedure run as a link of an effect chain: each block goes to it for editing in
 * place, with both handles but without the sample rate.
 */
#pragma once
// A user DSP procedure in a channel's effect chain.

#include "platform/audio/AudioTypes.h"
#include "platform/audio/ChannelEffect.h"

class DspProcedureEffect : public ChannelEffect {
 public:
  DspProcedureEffect(AudioDspProc procedure, AudioHandle dsp, AudioHandle channel)
      : procedure_(std::move(procedure)), dsp_(dsp), channel_(channel) {}

  void process(float* frames, int frameCount, int channels, int sampleRate) override {
    procedure_(dsp_, channel_, frames, frameCount, channels);
  }

 private:
  AudioDspProc procedure_;
  AudioHandle dsp_;
  AudioHandle channel_;
};
