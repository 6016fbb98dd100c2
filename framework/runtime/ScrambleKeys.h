#pragma once

// Keys of the scrambled twins on disk. Every twin already written depends on these values:
// they never change.
namespace ScrambleKeys {

// Configuration twins: the shift of a byte is
// (column % ConfigColumnCycle) + (line % ConfigLineCycle) + ConfigShiftOffset,
// and ConfigEscapeMarker written twice escapes a byte kept as it is.
inline constexpr int ConfigColumnCycle = 7;
inline constexpr int ConfigLineCycle = 5;
inline constexpr int ConfigShiftOffset = 3;
inline constexpr unsigned char ConfigEscapeMarker = 'q';

// Image twins: every byte of the image file combined by exclusive or with this one key.
inline constexpr unsigned char ImageTwinKey = 0xA7;

} // namespace ScrambleKeys
