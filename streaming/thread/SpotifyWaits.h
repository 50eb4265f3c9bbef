#pragma once
// How long the streaming thread waits for the service. The program uses the
// defaults; tests shorten them so a 200-poll login takes moments.

struct SpotifyWaits {
  int loginPollMs = 200;   // between the polls of a login or logout
  int loginPolls = 200;    // about 40 s in all
  int idleMs = 800;        // one pass of the thread's loop
  int loadLimitMs = 10000; // a track or a cover that does not load by then has failed
  // A wait looks at the stop request and the closing flag this often.
  static constexpr int kSliceMs = 20;
};
