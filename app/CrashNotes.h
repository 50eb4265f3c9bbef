#pragma once
// What a crash report tells beside the signal: the type and what() of an
// uncaught exception, or the text of a qFatal. Both end in abort(), so the
// text is noted first, into a buffer allocated once, where the signal
// handler finds it.

#include <cstddef>

class CrashNotes {
 public:
  // Installs the terminate handler and the Qt message handler (once per
  // process). Other Qt messages go on to the handler that was there before.
  static void Install();
  // The noted text, empty when nothing was noted. Async-signal-safe.
  static const char* Text();
  static std::size_t Size();

  // Notes a text after the heading ("Uncaught exception: ", ...). Each note
  // replaces the one before.
  static void Note(const char* heading, const char* text);
};
