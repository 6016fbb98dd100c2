#include <benchmark/benchmark.h>

#include <string>

#include "framework/platform/DurableFile.h"
#include "framework/runtime/ConfigFile.h"

namespace {

// A progress-sized store (one section of 21 keys) saved through its scrambled twin, as the game
// saves a player's progress; one value changes before every save. Run it on the disk the game
// lives on: on a memory file system a sync costs nothing.
void SaveProgress(benchmark::State& state, bool synced)
{
    ConfigFile::TurnEncryption(true);
    if (!synced) {
        // The save as it was before the syncs: same bytes, same temporary file and rename.
        DurableFile::ScriptSync([](const std::string&) { return true; });
    }
    {
        ConfigFile store("bench-save.plr", std::vector<std::string>{});
        for (int n = 0; n < 21; ++n) {
            store.Write("state", "key" + std::to_string(n), 100000 + n);
        }
        int round = 0;
        for (auto _ : state) {
            store.Write("state", "round", ++round);
            if (!store.Flush()) {
                state.SkipWithError("the save failed");
                break;
            }
        }
    }
    DurableFile::ResetScripts();
}

void BM_ProgressSaveSynced(benchmark::State& state)
{
    SaveProgress(state, true);
}

void BM_ProgressSaveWithoutSyncs(benchmark::State& state)
{
    SaveProgress(state, false);
}

BENCHMARK(BM_ProgressSaveSynced)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_ProgressSaveWithoutSyncs)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
