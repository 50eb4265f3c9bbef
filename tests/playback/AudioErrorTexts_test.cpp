/*
 * Checks the two lookups that turn an audio layer error code into a message: AudioErrorText for
 * general failures and AudioDeviceErrorText for failures while a device is set up. Each test walks
 * a table of codes and expected texts, passes the code as a plain int and compares the whole
 * string. Each then passes codes that have no text in that lookup and expects an empty string. No
 * audio device or engine is needed.
 */
#include "playback/AudioErrorTexts.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioError.h"

namespace {

// One expected pairing, used by both tests. The text is read as Latin-1 before the comparison, so
// keep the literals to plain ASCII.
struct TextCase {
  AudioError code;
  const char* text;
};

// Keyed by the audio layer's own codes, so a renumbered code shows up here as a wrong text.
TEST(AudioErrorTexts, EveryCodeOfTheLayerHasItsText) {
  // The match is exact, spelling and punctuation included, so rewording a message means changing
  // its row here too.
  const TextCase cases[] = {
      {AudioError::Ok, "OK"},
      {AudioError::Memory, "Memory error"},
      {AudioError::FileOpen, "Can't open the file"},
      {AudioError::Driver, "Can't find a free/valid driver"},
      {AudioError::BufferLost, "The sample buffer was lost"},
      {AudioError::Handle, "Invalid handle"},
      {AudioError::Format, "Unsupported sample format"},
      {AudioError::Position, "Invalid playback position"},
      {AudioError::Init, "Init() has not been successfully called"},
      {AudioError::Start, "Start() has not been successfully called"},
      {AudioError::Already, "Already initialized/paused/whatever"},
      {AudioError::NotPaused, "Not paused"},
      {AudioError::NoChannel, "Can't get a free channel"},
      {AudioError::IllegalType, "An illegal type was specified"},
      {AudioError::IllegalParam, "An illegal parameter was specified"},
      {AudioError::No3D, "No 3D support"},
      {AudioError::NoEax, "No EAX support"},
      {AudioError::Device, "Illegal device number"},
      {AudioError::NotPlaying, "Not playing"},
      {AudioError::Frequency, "Illegal sample rate"},
      {AudioError::NotFile, "The stream is not a file stream"},
      {AudioError::NoHardware, "No hardware voices available"},
      {AudioError::Empty, "The MOD music has no sequence data"},
      {AudioError::NoNet, "No internet connection could be opened"},
      {AudioError::Create, "Couldn't create the file"},
      {AudioError::NoFx, "Effects are not available"},
      {AudioError::Playing, "The channel is playing"},
      {AudioError::NotAvailable, "Requested data is not available"},
      {AudioError::Decode, "The channel is a \"decoding channel\""},
      {AudioError::DirectX, "A sufficient DirectX version is not installed"},
      {AudioError::Timeout, "Connection timedout"},
      {AudioError::FileFormat, "Unsupported file format"},
      {AudioError::Speaker, "Unavailable speaker"},
      {AudioError::Unknown, "Some other mystery error"},
  };
  // EXPECT rather than ASSERT lets one run report every wrong row, each with its numeric code.
  for (const TextCase& c : cases) {
    EXPECT_EQ(AudioErrorText(static_cast<int>(c.code)), QString::fromLatin1(c.text))
        << static_cast<int>(c.code);
  }
  // Plain ints, since these stand for codes without a text. QString() equals any empty string, so
  // a null and an empty result both pass.
  for (int unnamed : {10, 11, 13, 26, 43, -2, 1000}) EXPECT_EQ(AudioErrorText(unnamed), QString()) << unnamed;
}

TEST(AudioErrorTexts, DeviceFailuresHaveTheirOwnTexts) {
  // The same code reads differently here: Already gives "Already initialized/paused/whatever" in
  // the general lookup but names the device in this one.
  const TextCase cases[] = {
      {AudioError::Memory, "There is insufficent memory!"},
      {AudioError::Driver, "There is no available device driver... the device may already be in use!"},
      {AudioError::Format, "The specified format is not supported by the device!"},
      {AudioError::Already, "The device has already been initialized!"},
      {AudioError::No3D, "The device has no 3D support!"},
      {AudioError::Device, "Soundcard not found! Check your system devices for problems."},
      {AudioError::Unknown, "Unknow error occured during device init!"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(AudioDeviceErrorText(static_cast<int>(c.code)), QString::fromLatin1(c.text))
        << static_cast<int>(c.code);
  }
  // Codes without a device text give an empty one (an exception with no text).
  for (AudioError other : {AudioError::Ok, AudioError::FileOpen, AudioError::Init, AudioError::FileFormat}) {
    // FileOpen has a general text, "Can't open the file", yet must come back empty here: the
    // device lookup may not fall back on the general one.
    EXPECT_EQ(AudioDeviceErrorText(static_cast<int>(other)), QString()) << static_cast<int>(other);
  }
}

}  // namespace
