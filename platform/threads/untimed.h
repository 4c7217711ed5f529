// Work that a virtual clock does not count.
#pragma once

namespace kep {

/// For a simulated device, whose work stands for what the real one does in next to no time: while
/// one lives, the calling thread's work does not move a VirtualClock on, as the waits of others
/// otherwise would once they have waited their real duration. It changes nothing on the real clock.
class Untimed {
public:
    Untimed();
    ~Untimed();
    Untimed(const Untimed&) = delete;
    Untimed& operator=(const Untimed&) = delete;
};

}  // namespace kep
