/*
 * Chooses the mixer anew on each call; the flag is shared by the whole process without a lock, so
 * calls belong on one thread.
 */
#include "platform/mixer/MakeSoundMixer.h"

#include <QString>

#include "platform/log/Log.h"
#include "platform/mixer/AlsaMixer.h"
#include "platform/mixer/NullMixer.h"

namespace {

// Whether this process has logged that it found no sound card.
bool noCardLogged = false;

}  // namespace

std::unique_ptr<SoundMixer> MakeSoundMixer() {
  if (qEnvironmentVariable("QORVANE_MIXER") == QLatin1String("null"))
    return std::make_unique<NullMixer>();
  auto mixer = std::make_unique<AlsaMixer>();
  // Once the notice is logged, the cards are not counted again.
  if (!noCardLogged && mixer->CardCount() == 0) {
    noCardLogged = true;
    Log::message(QStringLiteral("Mixer: no sound card found"));
  }
  return mixer;
}

void ForgetMixerNotices() { noCardLogged = false; }
