/*
 * Serves ticks from a steady clock that starts at first use, or from a replacement source. The
 * atomic flag lets ordinary readings skip the mutex. The mutex guards the function object against
 * being swapped during a call.
 */
#include "framework/runtime/Ticks.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace {

struct TickSource {
    std::mutex lock;
    std::function<unsigned int()> source;
    std::atomic<bool> replaced{false};
    // The engine's own clock: SDL's ticks are garbage until SDL_Init, and the log opens before it.
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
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
    if (s.replaced.load()) {
        std::lock_guard<std::mutex> guard(s.lock);
        // Checked again under the lock, since the source may have been reset after the flag was
        // read.
        if (s.source) {
            // Called with the lock held, so a source must not call Now or SetSource itself.
            return s.source();
        }
    }
    auto elapsed = std::chrono::steady_clock::now() - s.start;
    return static_cast<unsigned int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void Ticks::SetSource(std::function<unsigned int()> source)
{
    TickSource& s = Source();
    std::lock_guard<std::mutex> guard(s.lock);
    s.source = std::move(source);
    // Reads the member, as the parameter has been moved from.
    s.replaced = static_cast<bool>(s.source);
}

void Ticks::ResetSource()
{
    SetSource(nullptr);
}

bool Ticks::IsReplaced()
{
    return Source().replaced.load();
}
