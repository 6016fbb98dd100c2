#pragma once
#include <atomic>
#include <string>
#include "framework/runtime/Thread.h"
class Framework;
class FRAMEWORK_API WebUpdater : public Thread {
public:
    explicit WebUpdater(Framework* framework);
    ~WebUpdater() override;
    void Silence() {}
    std::atomic<bool> _connected{false};
};
