// The operator's guide, shown in a window of its own beside the main window.
#pragma once

#include <filesystem>

class QWidget;

namespace kep {

/// Where the guide lies for a program in that folder, installed or in the build tree alike.
std::filesystem::path GuideFile(const std::filesystem::path& programFolder);

/// Opens the guide over the main window, or over the dialog that is open, or shows again the
/// window that was opened there before: closing it only hides it. Says so when the guide cannot
/// be read.
void ShowHelpTopics(QWidget& mainWindow);

}  // namespace kep
