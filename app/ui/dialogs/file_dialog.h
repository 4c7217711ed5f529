// The dialog behind Desktop::ChooseFile, which is what the rest of the program calls.
#pragma once

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/ui/desktop.h"

namespace kep {

class CMyFileDialog {
public:
    explicit CMyFileDialog(FileRequest request) : m_request{std::move(request)} {}

    /// A file to open must exist, and saving over one asks first. Nothing on Cancel.
    std::optional<std::filesystem::path> DoModal() const;

private:
    FileRequest m_request;
};

}  // namespace kep
