/*
 * Turns the audio layer's numeric error codes into English texts. Both public functions keep a
 * constant table of code and text pairs and share one linear lookup. The tables are separate
 * because the same code can read differently: 3 is a missing free or valid driver in general, but
 * a device that may be in use when opening one fails.
 */
#include "playback/AudioErrorTexts.h"

#include <utility>

namespace {
// N is deduced from the array passed in, so a table can gain rows without a count to update. The
// texts are read as Latin-1, so they must stay within it.
template <size_t N>
QString lookUp(const std::pair<int, const char*> (&table)[N], int code) {
  for (const auto& [known, text] : table) {
    if (known == code) return QString::fromLatin1(text);
  }
  return {};
}
}  // namespace

// Gaps in the numbering, such as 10 or 15, give an empty string. 0 has a text too, "OK", so a text
// alone does not mean failure.
QString AudioErrorText(int code) {
  static constexpr std::pair<int, const char*> kTexts[] = {
      {0, "OK"},
      {1, "Memory error"},
      {2, "Can't open the file"},
      {3, "Can't find a free/valid driver"},
      {4, "The sample buffer was lost"},
      {5, "Invalid handle"},
      {6, "Unsupported sample format"},
      {7, "Invalid playback position"},
      {8, "Init() has not been successfully called"},
      {9, "Start() has not been successfully called"},
      {14, "Already initialized/paused/whatever"},
      {16, "Not paused"},
      {18, "Can't get a free channel"},
      {19, "An illegal type was specified"},
      {20, "An illegal parameter was specified"},
      {21, "No 3D support"},
      {22, "No EAX support"},
      {23, "Illegal device number"},
      {24, "Not playing"},
      {25, "Illegal sample rate"},
      {27, "The stream is not a file stream"},
      {29, "No hardware voices available"},
      {31, "The MOD music has no sequence data"},
      {32, "No internet connection could be opened"},
      {33, "Couldn't create the file"},
      {34, "Effects are not available"},
      {35, "The channel is playing"},
      {37, "Requested data is not available"},
      {38, "The channel is a \"decoding channel\""},
      {39, "A sufficient DirectX version is not installed"},
      {40, "Connection timedout"},
      {41, "Unsupported file format"},
      {42, "Unavailable speaker"},
      {-1, "Some other mystery error"},
  };
  return lookUp(kTexts, code);
}

// Covers far fewer codes: 5 has a general text but comes back empty here.
QString AudioDeviceErrorText(int code) {
  static constexpr std::pair<int, const char*> kTexts[] = {
      {1, "There is insufficent memory!"},
      {3, "There is no available device driver... the device may already be in use!"},
      {6, "The specified format is not supported by the device!"},
      {14, "The device has already been initialized!"},
      {21, "The device has no 3D support!"},
      {23, "Soundcard not found! Check your system devices for problems."},
      {-1, "Unknow error occured during device init!"},
  };
  return lookUp(kTexts, code);
}
