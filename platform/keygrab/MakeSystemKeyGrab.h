#pragma once
// The system-wide key grab the application's display offers: X11's on an X11 display, else one
// that takes nothing and says so.

#include <memory>

class KeyHookHandler;
class SystemKeyGrab;
class SystemKeySource;

// source and handler outlive the grab. Needs the QGuiApplication.
std::unique_ptr<SystemKeyGrab> MakeSystemKeyGrab(SystemKeySource& source, KeyHookHandler& handler);
