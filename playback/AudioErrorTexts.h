#pragma once
// The texts the engine shows for the audio layer's error codes.

#include <QString>

// The general text of a code ("Unsupported file format"); empty for codes without one.
QString AudioErrorText(int code);
// The text of a device that failed to open ("The device has already been initialized!"); empty
// for codes without one.
QString AudioDeviceErrorText(int code);
