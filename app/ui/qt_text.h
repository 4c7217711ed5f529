// Between kep's UTF-8 strings and Qt's.
#pragma once

#include <QString>
#include <string_view>

namespace kep {

inline QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// For buttons, tabs and group titles, where a lone ampersand would mark a mnemonic.
inline QString ToQtCaption(std::string_view text) {
    return ToQt(text).replace('&', "&&");
}

}  // namespace kep
