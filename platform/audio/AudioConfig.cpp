/*
 * Holds the one process-wide configuration, built on the first call.
 */
#include "platform/audio/AudioConfig.h"

AudioConfig& AudioConfig::instance() {
  static AudioConfig config;
  return config;
}
