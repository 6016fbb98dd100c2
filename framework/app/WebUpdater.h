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
    virtual std::string GetUpdaterResponse() { return {}; }
    std::atomic<bool> _connected{false};
};
