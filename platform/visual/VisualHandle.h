#pragma once
// A visual made by VisualLibrary; 0 is none.

#include <cstdint>

using VisualHandle = uint32_t;
