// The readers of everything that comes from outside, grouped in families, each behind one entry
// that takes any bytes. A fuzz target drives one family; the replay test feeds every family its
// kept cases. An entry may reject its input in any way but a crash, a hang or a huge allocation.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kep::fuzz {

using Input = std::span<const std::uint8_t>;

struct Family {
    std::string_view name;  ///< also the folder of its cases
    void (*read)(Input input);
};

void ReadArchives(Input input);
void ReadTextPrograms(Input input);
void ReadProfiles(Input input);
void ReadPictures(Input input);
void ReadDrawings(Input input);
void ReadLaserAndMaps(Input input);
void ReadRemoteCommands(Input input);
void ReadSettings(Input input);
void ReadResults(Input input);
void ReadAppFiles(Input input);

inline constexpr Family kFamilies[] = {
    {"archives", ReadArchives},     {"text", ReadTextPrograms}, {"profiles", ReadProfiles},
    {"pictures", ReadPictures},     {"drawings", ReadDrawings}, {"laser_maps", ReadLaserAndMaps},
    {"remote", ReadRemoteCommands}, {"settings", ReadSettings}, {"results", ReadResults},
    {"app_files", ReadAppFiles},
};

/// Nothing for a name that is no family's.
const Family* FamilyNamed(std::string_view name);

/// Many files begin with a byte that chooses which of a family's readers takes the rest.
struct Choice {
    std::uint8_t reader = 0;
    Input rest;
};
Choice Choose(Input input, int readers);

}  // namespace kep::fuzz
