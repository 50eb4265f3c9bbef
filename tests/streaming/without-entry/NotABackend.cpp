// A shared library without the streaming backend's entry point: what the
// player meets when the variable names some other library.

extern "C" __attribute__((visibility("default"))) int qorvane_not_a_streaming_backend() { return 42; }
