// The base of the converters whose files are lines of text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cad/cad_convert.h"
#include "platform/bytes.h"

namespace kep {

class CTextConvert : public CCADConvert {
public:
    bool OpenToRead(const std::filesystem::path& file) override;
    /// For a format that is only read, this makes an empty file.
    bool OpenToWrite(const std::filesystem::path& file) override;
    bool Close() override;

protected:
    /// Without its line end. Nothing at the end of the file.
    std::optional<std::string_view> ReadLine();
    /// The same in upper case, without blanks around it.
    std::optional<std::string> ReadCommand();
    /// What is still to be read, as it stands in the file.
    std::string_view Unread() const;

private:
    Bytes m_file;
    std::size_t m_position = 0;
};

/// The text after the first `letter`, up to the first of `enders` that follows.
std::optional<std::string_view> Field(std::string_view line, char letter,
                                      std::string_view enders = {});

}  // namespace kep
