#include "engine/output/channels/data_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/output/statistics/stat_collect.h"
#include "platform/files/files.h"
#include "platform/files/installation.h"
#include "platform/files/paths.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr int kDataFileOn = 0x100;
constexpr int kDataFileKindMask = 0xFF;

/// When results are named after the program, the name is that program's whole path.
std::string BareName(std::string_view name) {
    constexpr std::string_view kProgramExtension = ".prg";
    name.remove_prefix(name.find_last_of("/\\:") + 1);
    if (EndsWithNoCase(name, kProgramExtension))
        name.remove_suffix(kProgramExtension.size());
    return std::string{name};
}

}  // namespace

DataFileKind KindOfDataFile(const CONTROL_STRUCT& control) {
    return static_cast<DataFileKind>(control.outputFile & kDataFileKindMask);
}

bool IsDataFileOn(const CONTROL_STRUCT& control) {
    return (control.outputFile & kDataFileOn) != 0;
}

bool ResultsChooseChannels(const CONTROL_STRUCT& control) {
    return control.outputType != 0;
}

// A stored name finds the folder in any letter case, and one that has gone keeps the letters as
// stored; the installation's own folder keeps its own name, so that making it again makes no
// second one beside it.
std::filesystem::path ResultFiles::Folder(const CEngine& engine) {
    const std::string& stored = ResultFolderInUse(engine.GetControl());
    const std::filesystem::path& within = engine.GetPath();
    if (m_folder.path.empty() || m_folder.stored != stored || m_folder.within != within)
        m_folder = {stored, within, Installation::Current().AsResultFolder(Find(stored, within))};
    return m_folder.path;
}

std::filesystem::path ResultFiles::Named(const CEngine& engine, std::string_view extension) {
    return Find(BareName(engine.GetControl().currentResultFileName).append(extension),
                Folder(engine));
}

std::filesystem::path ResultFiles::TextData(const CEngine& engine) {
    if (engine.GetControl().resultFormat == kPlainTableFormat)
        return Find("result.txt", Folder(engine));
    return Named(engine, ".txt");
}

std::filesystem::path ResultFiles::Worksheet(CEngine& engine) {
    const std::filesystem::path file = Named(engine, ".sta");
    // The program's name counts even while no collection is kept: one may be kept tomorrow.
    const bool taken = EqualNoCase(file.string(), engine.GetStatCollect().GetFileName().string()) ||
                       EqualNoCase(file.stem().string(), BareName(engine.GetFileName()));
    return taken ? Named(engine, "_data.sta") : file;
}

std::filesystem::path ResultFiles::Find(const std::string& stored,
                                        const std::filesystem::path& within) {
    // A run asks for a handful of names; more means the settings have been changing.
    constexpr std::size_t kMostRemembered = 16;
    const auto found = std::ranges::find_if(m_found, [&](const Found& entry) {
        return entry.stored == stored && entry.within == within;
    });
    if (found != m_found.end())
        return found->path;
    if (m_found.size() >= kMostRemembered)
        m_found.clear();
    return m_found.emplace_back(stored, within, RealPath(stored, within)).path;
}

void ShowFileFailure(const std::filesystem::path& file, std::string_view cause) {
    EngineMessageBox(
        fmt::format("{}: {}: {}", GetTextEntry(EngineText::OpenFileFailed), file.string(), cause));
}

}  // namespace kep
