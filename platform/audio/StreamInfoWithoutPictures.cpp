#include "platform/audio/StreamInfoWithoutPictures.h"

#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace {
// The pixels a cover picture may have while the streams are analysed: none is needed.
constexpr int64_t kPicturePixels = 1;
}  // namespace

int FindStreamInfoWithoutPictures(AVFormatContext* format) {
  std::vector<AVDictionary*> streamOptions(format->nb_streams, nullptr);
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    if (format->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)
      av_dict_set_int(&streamOptions[i], "max_pixels", kPicturePixels, 0);
  }
  const int result = avformat_find_stream_info(format, streamOptions.empty() ? nullptr : streamOptions.data());
  for (AVDictionary*& options : streamOptions) av_dict_free(&options);
  return result;
}
