#pragma once

#include "framework/geometry/Point.h"

// The ranges of the numbers that layout files give dialogs. A dialog is never larger than the
// 800 x 600 screen, so no offset, gap or size needs to reach past it; within these, the sums that
// place items and size dialogs stay far from overflowing.
namespace layout_bounds {

constexpr int ScreenW = 800;
constexpr int ScreenH = 600;
// A place on the screen, and one within a dialog or off its edges by up to a screen.
inline const Point ScreenLow{0, 0};
inline const Point ScreenHigh{ScreenW, ScreenH};
inline const Point OffsetLow{-ScreenW, -ScreenH};
inline const Point OffsetHigh{ScreenW, ScreenH};
// Drop shadows, fades (-1: none) and the steps of an open animation.
inline const Point ShadowLow{-50, -50};
inline const Point ShadowHigh{50, 50};
constexpr int FadeLowMs = -1;
constexpr int FadeHighMs = 5000;
constexpr int MaxFrames = 1000;
constexpr int MaxStepMs = 10000;
constexpr int MaxLoops = 1000;
// Margins and the gaps between buttons.
constexpr int MaxMargin = 200;
constexpr int MaxButtonSpace = 200;

} // namespace layout_bounds
