#pragma once
// The small pictures song tables show by a song's kind: a video, an audio
// song with karaoke graphics beside it, any other audio. Drawn here rather
// than shipped as files.

#include <QIcon>

#include "core/TSong.h"

class SongKindIcons {
 public:
  SongKindIcons();

  // Asks the disk once per song whether karaoke graphics lie beside its file.
  const QIcon& For(TSong& song) const;

 private:
  QIcon video_, karaoke_, audio_;
};
