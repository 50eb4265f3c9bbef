#pragma once
// What the player reads and asks outside the playback, besides the screen and the library: the
// window's tick, the shortcut lock, the streaming service, start-up's readiness and the queue-size
// setting. Nothing here is owned; all outlive the player.

class ImportReadiness;
class PlayerTicks;
class QueueSizeValue;
class ShortcutAccess;
class StreamedSongs;

struct PlayerInputs {
  PlayerTicks& ticks;
  ShortcutAccess& access;
  StreamedSongs& streamed;
  const ImportReadiness& readiness;
  const QueueSizeValue& queueSize;
};
