#include "framework/app/WebUpdater.h"
#include "framework/app/Framework.h"
WebUpdater::WebUpdater(Framework* f) : Thread(f) { Start(); }
WebUpdater::~WebUpdater() { WaitForWork(); }
