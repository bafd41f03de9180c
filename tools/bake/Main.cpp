// tarnwick-bake CONTENT OUTPUT [--unused]: reads all content, reports every fault with file and line, and writes the
// tables as JSON and the sounds as WAV. --unused also lists the kinds of polymorphic definition that no row uses.
#include <fmt/core.h>

#include "app/Modules.h"
#include "platform/assets/Bake.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioClip.h"
#include "runtime/Scheduler.h"

int main(int count, char** arguments) {
    using namespace Quorvel;
    const bool listsUnused = count == 4 && arguments[3] == std::string_view("--unused");
    if (count != 3 && !listsUnused) {
        fmt::print(stderr, "Usage: tarnwick-bake CONTENT OUTPUT [--unused]\n");
        return 2;
    }
    try {
        const SteppedRun run;
        Content::SetRoot(arguments[1]);
        Tarnwick::RegisterModules();
        const BakeReport report = Bake(arguments[2]);
        for (const std::string& fault : report.Faults) fmt::print(stderr, "error: {}\n", fault);
        if (report.Faults.empty()) BakeSounds(arguments[2]);
        if (listsUnused) {
            for (const std::string& kind : report.UnusedKinds) fmt::print("unused: {}\n", kind);
        }
        fmt::print("Baked {} rows and checked {} assets: {} faults, {} unused kinds.\n", report.RowCount,
                   report.AssetCount, report.Faults.size(), report.UnusedKinds.size());
        return report.Faults.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        fmt::print(stderr, "error: {}\n", error.what());
        return 1;
    }
}
