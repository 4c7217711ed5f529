#include <malloc.h>
#include <sys/resource.h>

#include <fstream>

#include "cad/dxf_convert.h"
#include "limit.h"
#include "tests/kit/platform/temp_installation.h"

namespace kep {
namespace {

void ImportDxf(benchmark::State& state) {
    // Every import takes fresh pages, as a first one does. Otherwise the allocator keeps them for
    // the small drawing alone, and the ratio is that of the page faults.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);

    const TempFolder folder;
    {
        std::ofstream file{folder / "pads.dxf"};
        for (int i = 0; i < state.range(); ++i)
            file << "0\nCIRCLE\n8\n0\n10\n"
                 << i % 1000 * 0.01 << "\n20\n"
                 << i / 1000 * 0.01 << "\n40\n0.004\n";
        file << "0\nEOF\n";
    }
    for (auto _ : state) {
        CDXFConvert converter;
        converter.SetDataType(CadDataType::RecordStore);
        if (!converter.OpenToRead(folder / "pads.dxf") || !converter.Import() ||
            converter.GetDataTotal() != state.range())
            state.SkipWithError("circles are missing");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long peakMegabytes = usage.ru_maxrss / 1024;
    state.counters["peak MB"] = static_cast<double>(peakMegabytes);
}
BENCHMARK(ImportDxf)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
const Limit kImportScales{"ImportDxf/1000000", "ImportDxf/100000", 12.0};
const Ceiling kImportMemory{"ImportDxf/1000000", "peak MB", 400.0};

}  // namespace
}  // namespace kep
