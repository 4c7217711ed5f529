/*
 * Gives access to the output formats and reads or saves them under the path the engine supplies,
 * so the last three methods need the finished engine.
 */
#include "engine/core/config/format_facet.h"

#include "engine/core/records/format.h"
#include "engine/engine.h"

namespace kep {

// Defined here because Hidden needs CFormatArray complete at this point.
FormatFacet::FormatFacet() = default;

CFormatArray& FormatFacet::GetFormats() {
    return *m_formats;
}

CFormat& FormatFacet::GetFormat(FormatTarget target) {
    return (*m_formats)[target];
}

const CFormat& FormatFacet::GetFormat(FormatTarget target) const {
    return (*m_formats)[target];
}

bool FormatFacet::OpenFormat() {
    return m_formats->Open(Engine().GetPath());
}

bool FormatFacet::SaveFormat() {
    return m_formats->Save(Engine().GetPath());
}

std::filesystem::path FormatFacet::FormatFile() const {
    return CFormatArray::File(Engine().GetPath());
}

}  // namespace kep
