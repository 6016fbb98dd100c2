/*
 * Supplies inert defaults, so a script overrides just the hooks it needs.
 */
#include "framework/stage/StageScript.h"

StageScript::~StageScript() = default;
void StageScript::DoScript() {}
int StageScript::GetState() { return 0; }
void StageScript::UserActivity(int, int, unsigned int) {}
bool StageScript::KeyDown(SDLKey, SDLMod, unsigned short, bool) { return false; }
bool StageScript::KeyUp(SDLKey, SDLMod, unsigned short, bool) { return false; }
int StageScript::LoadMenuResources(bool) { return 0; }
// Returns at once, since the base class starts no threads.
void StageScript::WaitOnThreads() {}
