#include "tests/shell/SaveRecorder.h"

#include <atomic>
#include <cstdio>
#include <utility>

#include <dlfcn.h>

#include "tests/support/TestSupport.h"

namespace {

std::atomic<SaveRecorder*> s_recorder{nullptr};

} // namespace

SaveRecorder::SaveRecorder(std::string target) : _target(std::move(target)) { s_recorder = this; }

SaveRecorder::~SaveRecorder() { s_recorder = nullptr; }

void SaveRecorder::Renamed(const char* to)
{
    if (to && _target == to) {
        _saves.push_back(testing_support::ReadFile(_target));
    }
}

// This program's rename stands before the C library's for the engine library too, so the
// engine's saves are seen where they happen; everything else passes straight through.
extern "C" int rename(const char* from, const char* to) noexcept
{
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    if (result == 0) {
        if (SaveRecorder* recorder = s_recorder) {
            recorder->Renamed(to);
        }
    }
    return result;
}
