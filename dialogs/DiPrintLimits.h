#pragma once

#include <cstdint>

// Sizes and margins are 16-bit fields: the edits keep to what they can hold.
constexpr int32_t kMaxMillimetres = 32767;
