// Lets a window take a file that is dropped on it.
#pragma once

#include <filesystem>
#include <functional>

class QWidget;

namespace kep {

void AcceptDroppedFiles(QWidget& window, std::function<void(const std::filesystem::path&)> open);

}  // namespace kep
