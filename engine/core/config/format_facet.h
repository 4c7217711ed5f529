// The output formats in force. They come from the settings folder at start-up, and then from each
// part program that is opened.
#pragma once

#include <filesystem>

#include "engine/core/facet.h"

namespace kep {

class CFormat;
class CFormatArray;
enum class FormatTarget;

class FormatFacet : public Facet<FormatFacet> {
public:
    FormatFacet();

    CFormatArray& GetFormats();
    CFormat& GetFormat(FormatTarget target);
    const CFormat& GetFormat(FormatTarget target) const;

    /// False, with the formats unchanged, when the settings folder holds none that can be read.
    bool OpenFormat();
    bool SaveFormat();
    /// The file that `OpenFormat` and `SaveFormat` use.
    std::filesystem::path FormatFile() const;

private:
    Hidden<CFormatArray> m_formats;
};

}  // namespace kep
