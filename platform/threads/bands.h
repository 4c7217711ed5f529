// Work on a whole picture cut into bands, shared out over the machine's cores. The bands' outputs
// are merged by the caller in the bands' order, so a result does not depend on which thread ran
// which band, nor on how many threads there were.
#pragma once

#include <functional>

namespace kep {

/// Calls `work(band)` for every band from 0 to `count` − 1, on the calling thread and on threads
/// kept for the process, one for each further core, and returns when all have returned. Each band
/// should write only its own share of the output. An exception from a band is thrown here once the
/// others are done; of several, the lowest band's. Called from within a band, or while another
/// thread's bands are out, the bands run one after another on the calling thread. The bands'
/// threads never take the engine lock, and they sleep while there is no work.
void ForEachBand(int count, const std::function<void(int)>& work);

/// The threads that ForEachBand shares bands among, the calling one included: one for each
/// processor that the process may run on.
int BandThreads();

/// While one exists anywhere in the process, bands run one after another on their caller's thread
/// and BandThreads gives 1, as on a machine of one core.
class SerialBands {
public:
    SerialBands();
    ~SerialBands();
    SerialBands(const SerialBands&) = delete;
    SerialBands& operator=(const SerialBands&) = delete;
};

/// The rows [first, end) of band `band` when `total` rows are cut into `count` bands of near
/// equal height, the lower ones first.
struct BandRows {
    int first;
    int end;
};
constexpr BandRows RowsOfBand(int total, int count, int band) {
    const auto at = [&](int n) {
        return static_cast<int>(static_cast<long long>(total) * n / count);
    };
    return {at(band), at(band + 1)};
}

/// How many bands of at least `least` rows to cut `total` rows into, one a thread at most.
int BandsFor(int total, int least);

}  // namespace kep
