/*
 * Answers for a host that overrides nothing, with null for the settings and the font.
 */
#include "framework/stage/StageHost.h"

StageHost::~StageHost() = default;
ConfigFileGame* StageHost::GetStageSettings() { return nullptr; }
bool StageHost::ShowFPS() { return false; }
Font* StageHost::GetFPSFont() { return nullptr; }
int StageHost::GetMovingAverageFPS() { return 0; }
void StageHost::SetFPS(int) {}
bool StageHost::GetHighDetail() { return true; }
bool StageHost::AllowDoubleBufferMode() { return true; }
void StageHost::ShowCursor() {}
// True, so such a host still gets pointer moves and hovers.
bool StageHost::HasInputFocus() { return true; }
