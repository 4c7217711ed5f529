#include "engine/output/channels/data_files.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/output/statistics/stat_collect.h"
#include "platform/files/files.h"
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

std::filesystem::path NamedResultFile(const CEngine& engine, std::string_view extension) {
    return RealPath(BareName(engine.GetControl().currentResultFileName).append(extension),
                    engine.GetResultFolder());
}

std::filesystem::path TextDataFile(const CEngine& engine) {
    if (engine.GetControl().resultFormat == kPlainTableFormat)
        return RealPath("result.txt", engine.GetResultFolder());
    return NamedResultFile(engine, ".txt");
}

std::filesystem::path WorksheetFile(CEngine& engine) {
    const std::filesystem::path file = NamedResultFile(engine, ".sta");
    // The program's name counts even while no collection is kept: one may be kept tomorrow.
    const bool taken = EqualNoCase(file.string(), engine.GetStatCollect().GetFileName().string()) ||
                       EqualNoCase(file.stem().string(), BareName(engine.GetFileName()));
    return taken ? NamedResultFile(engine, "_data.sta") : file;
}

void ShowFileFailure(const std::filesystem::path& file, std::string_view cause) {
    EngineMessageBox(
        fmt::format("{} {}: {}", GetTextEntry(EngineText::OpenFileFailed), file.string(), cause));
}

}  // namespace kep
