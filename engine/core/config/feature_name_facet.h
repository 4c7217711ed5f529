// The prefixes of automatic names, one for each name slot: the "Dist" of "Dist3".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/facet.h"

namespace kep {

enum class NameSlot : std::uint16_t;
struct SettingsSection;

class FeatureNameFacet : public Facet<FeatureNameFacet> {
public:
    FeatureNameFacet();

    /// An empty prefix, which a number that is no slot has too, gives names that are numbers alone.
    std::string GetFeatureName(NameSlot slot) const;
    void SetFeatureName(NameSlot slot, std::string prefix);
    /// The English label under which the operator edits the prefix; many slots have none.
    std::string_view GetFeatureDisplayName(NameSlot slot) const;

    /// The prefixes and the control record's naming switches, from and into the profile.
    void ReadFeatureName();
    void WriteFeatureName();

protected:
    /// Sets the prefixes that hold until the profile is read.
    virtual void InitFeatureName();

private:
    SettingsSection NamingKeys();

    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
