#include "framework/runtime/Ticks.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

namespace {

struct TickSource {
    std::mutex lock;
    std::function<unsigned int()> source;
    std::atomic<bool> replaced{false};
};

TickSource& Source()
{
    static TickSource* s = new TickSource;
    return *s;
}

} // namespace

unsigned int Ticks::Now()
{
    TickSource& s = Source();
    if (!s.replaced.load()) {
        return SDL_GetTicks();
    }
    std::lock_guard<std::mutex> guard(s.lock);
    return s.source ? s.source() : SDL_GetTicks();
}

void Ticks::SetSource(std::function<unsigned int()> source)
{
    TickSource& s = Source();
    std::lock_guard<std::mutex> guard(s.lock);
    s.source = std::move(source);
    s.replaced = static_cast<bool>(s.source);
}

void Ticks::ResetSource()
{
    SetSource(nullptr);
}
