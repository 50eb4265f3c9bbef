#pragma once
// The playback's outside world as the program sees it: the file system and the steady clock.

#include "playback/PlayerSeams.h"

class SystemPlayerSeams : public PlayerSeams {
 public:
  static SystemPlayerSeams& Instance();

  bool FileExists(const QString& path) const override;
  qint64 NowMs() const override;
};
