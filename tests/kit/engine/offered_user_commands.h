// The delivered user extension names its get commands, send commands and outputs but counts none
// of them, so the engine never offers them. While one of these lives, the extension counts as many
// as it is told, and the names and functions stay the extension's own.
#pragma once

namespace kep {

class OfferedUserCommands {
public:
    struct Counts {
        int getCommands = 0;
        int sendCommands = 0;
        int outputs = 0;
    };

    explicit OfferedUserCommands(Counts counts);
    ~OfferedUserCommands();
    OfferedUserCommands(const OfferedUserCommands&) = delete;
    OfferedUserCommands& operator=(const OfferedUserCommands&) = delete;
};

}  // namespace kep
