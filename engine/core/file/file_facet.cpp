/*
 * Reads and writes programs as archives and keeps the statistics file in step with the program in
 * use. Reading fills separate objects first and moves them into the engine after the whole file
 * has proved readable, so a failed load leaves the old program in place. Once a program is loaded,
 * TakeUpProgram drops what belonged to the one before, works out names and positions anew and
 * picks the statistics file. Saving writes the program first and then sees to its statistics,
 * asking the operator where collected runs and an existing file compete.
 */
#include "engine/core/file/file_facet.h"

#include <fmt/format.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>
#include <tuple>
#include <utility>

#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/file/program_file.h"
#include "engine/core/file/statistics_file.h"
#include "engine/core/frames/frame_table.h"
#include "engine/core/lists/buffer_set.h"
#include "engine/core/lists/position_groups.h"
#include "engine/core/message_box.h"
#include "engine/core/program/run_header.h"
#include "engine/core/records/format.h"
#include "engine/core/records/item_array.h"
#include "engine/engine.h"
#include "engine/output/channels/data_files.h"
#include "engine/output/link_settings.h"
#include "engine/output/statistics/stat_collect.h"
#include "engine/textprog/variable_array.h"
#include "engine/tools/finders/tool_array.h"
#include "platform/archive/archive_file.h"
#include "platform/files/files.h"

namespace kep {
namespace {

/// The engine's collections, in the order in which the file holds them.
auto CollectionsOf(CEngine& engine) {
    // The tuple holds references, so one list serves storing, reading and moving into the engine.
    // Its order is the file's layout: changing it makes existing files unreadable, and the names
    // that LoadSteps unpacks must follow it.
    return std::tie(engine.GetFormats(), engine.GetFrameTable(), engine.GetProgramTools(),
                    engine.GetProgramItems(), engine.GetTeachItems(), engine.GetVariables(),
                    engine.GetPointBuffers(), engine.GetMeasBuffers());
}

/// New, empty objects of the same types.
template <class... Collection>
std::tuple<Collection...> EmptyLike(std::tuple<Collection&...>) {
    // The argument serves to deduce the types; its objects are neither read nor changed.
    return {};
}

bool HasCamera(const CEngine& engine) {
    return engine.GetCameraImageSize() != Size{};
}

// The image size is the camera's where there is one, as the tools are taught on its picture, and
// otherwise the engine's own.
ProgramHeader HeaderOf(CEngine& engine) {
    const CONTROL_STRUCT& control = engine.GetControl();
    return {.unit = control.unit,
            .pixelX = control.pixelX,
            .pixelY = control.pixelY,
            .video = engine.GetVideo(),
            .imageSize = HasCamera(engine) ? engine.GetCameraImageSize() : engine.GetImageSize(),
            .created = engine.GetCreationTime(),
            .modified = engine.GetModificationTime(),
            .values = engine.GetRunHeader().values,
            .preview = {engine.GetProgramComment(), engine.GetProgramDib()}};
}

void ApplyHeader(CEngine& engine, const ProgramHeader& header) {
    CONTROL_STRUCT& control = engine.GetControl();
    // Assigning the unit alone would leave the factor and the text of the old one.
    control.SetUnit(header.unit);
    control.pixelX = header.pixelX;
    control.pixelY = header.pixelY;
    engine.GetVideo() = header.video;
    if (header.HasImageSize())
        engine.SetImageSize(header.imageSize);
    engine.SetFileVersion(header.version);
    engine.SetProgramTimes(header.created, header.modified);
    engine.GetRunHeader().values = header.values;
    engine.SetProgramComment(header.preview.comment);
    engine.GetProgramDib() = header.preview.picture;
}

void StoreProgram(CEngine& engine, Archive& archive) {
    ProgramHeader header = HeaderOf(engine);
    archive(header, engine.GetPositionGroups());
    // Calls the archive with the collections as separate arguments, in the order of the tuple.
    std::apply(archive, CollectionsOf(engine));
}

// Warns when the program was taught at another resolution than the camera has. Taught at 640 x 480
// with a camera of 1280 x 960 it shows the message; with no camera, or no size in the header,
// there is nothing to compare.
void AdaptToCamera(CEngine& engine, const ProgramHeader& header) {
    engine.ChangeImageSize();
    const Size taught = header.imageSize;
    if (header.HasImageSize() && HasCamera(engine) && taught != engine.GetCameraImageSize()) {
        EngineMessageBox(fmt::format("The program was created with image resolution {} x {}",
                                     taught.width, taught.height));
    }
}

// Reads a whole program without changing the engine, which serves for the types and the starting
// video settings.
auto ReadContents(CEngine& engine, Archive& archive) {
    ProgramHeader header;
    // Video settings that the archive does not fill in keep the engine's present values when the
    // header is applied.
    header.video = engine.GetVideo();
    PositionGroups groups;
    auto collections = EmptyLike(CollectionsOf(engine));

    archive(header);
    // The header must be read first, as it tells whether position groups follow. Reading them
    // where there are none would take the bytes of the first collection.
    if (header.HasPositionGroups())
        archive(groups);
    std::apply(archive, collections);
    // Nothing is written after the last collection: more is what a count changed by damage leaves.
    Archive::Require(archive.BytesLeft() == 0, "the file goes on after the program's last record");
    return std::tuple{std::move(header), std::move(groups), std::move(collections)};
}

// Takes over the frames, tools and items, and leaves the engine's header values, formats, position
// groups, variables and buffers alone. Those are still read, because the records follow one
// another in the file.
void LoadSteps(CEngine& engine, Archive& archive) {
    auto [header, groups, collections] = ReadContents(engine, archive);
    auto& [formats, frames, tools, items, teachItems, variables, points, values] = collections;
    if (const Size size = engine.GetCameraImageSize();
        HasCamera(engine) && size != header.imageSize)
        tools.UpdatePositions(size.width, size.height);
    engine.GetFrameTable() = std::move(frames);
    engine.GetProgramTools() = std::move(tools);
    engine.GetProgramItems() = std::move(items);
    engine.GetTeachItems() = std::move(teachItems);
}

// Replaces the engine's program. The caller's dropOld runs between reading and replacing, so it
// can clear the old program without risk of ending up with none.
void LoadProgram(CEngine& engine, Archive& archive, const std::function<void()>& dropOld = {}) {
    auto [header, groups, collections] = ReadContents(engine, archive);

    // The whole file has been read, and nothing below can fail.
    if (dropOld)
        dropOld();
    engine.ClearFrame();
    engine.ClearResults();
    engine.ClearImageArray();
    ApplyHeader(engine, header);
    if (header.HasPositionGroups())
        engine.GetPositionGroups() = std::move(groups);
    // Assigning to a tuple of references moves each collection into the engine's own object.
    CollectionsOf(engine) = std::move(collections);
    // Comes last, since it needs the new tools and header values in place.
    AdaptToCamera(engine, header);
}

/// Drops what the engine had worked out or kept aside for the program that has just gone.
void ForgetPreviousProgram(CEngine& engine) {
    engine.ResetNameCounts();
    engine.ClearUndo();
    engine.ClearTextProgram();
    engine.UseProgramType(ProgramType::Steps);
    engine.GetSheetPosition().runDone = false;
    engine.GetSheetPosition().newProgram = true;
}

void EmptyProgram(CEngine& engine) {
    engine.ClearToolArray();
    engine.GetProgramItems().RemoveAll();
    engine.GetTeachItems().RemoveAll();
    engine.GetVariables().Clear();
    engine.ClearFrame();
    engine.SetActiveFrameNumber(0);
    engine.ClearPointBufferAll();
    engine.ClearMeasBufferAll();
    engine.ClearAllPosObjGroup();
    engine.ClearImageArray();
    engine.ClearModifierArray();
    engine.SetProgramComment({});
    engine.GetProgramDib().Empty();
}

void ResetTeaching(CEngine& engine) {
    engine.SetToolCount(0);
    engine.SetEditLine(kNoLine);
    engine.SetMode(WorkMode::Idle);
    engine.ClearSetupArray();
    engine.ClearTeachArray();
    engine.ClearNameArray();
}

void ResetRunning(CEngine& engine) {
    if (engine.GetResultType() == 0)
        engine.SetRunCounter(1);
    engine.SetHeaderNeeded(true);
    engine.ClearResults();
    engine.ClearStringResultList();
    engine.ClearLaserLines();
    // What the tools found belongs to the steps that are gone.
    engine.ForgetToolResults();
    engine.EnableUpdateTextProgram(false);
    engine.GetControl().moveTool = true;
    // A text program sets this to lay out the result file, so it must not outlast that program.
    engine.GetControl().resultFormat = 0;
}

bool KeepsStatisticsFiles(const CEngine& engine) {
    return engine.GetControl().doStat > 1;
}

/// The file that the statistics collection is kept in, which a run's end may have taken up.
const std::filesystem::path& KeptIn(CEngine& engine) {
    return engine.GetStatCollect().GetFileName();
}

// A missing file and an empty one both count as holding nothing. The error has to be checked too:
// on failure file_size returns the largest number there is, which is greater than 0.
bool HoldsStatistics(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::file_size(file, error) > 0 && !error;
}

}  // namespace

std::filesystem::path StatisticsFileOf(const CEngine& engine,
                                       const std::filesystem::path& program) {
    // Appends to the stem and does not replace an extension, so gear.v2.prg gives gear.v2.sta and
    // not gear.sta.
    return engine.GetResultFolder() / (program.stem() += ".sta");
}

struct FileFacet::State {};

FileFacet::FileFacet() = default;

void FileFacet::Serialize(Archive& archive) {
    if (archive.IsLoading())
        LoadProgram(Engine(), archive);
    else
        StoreProgram(Engine(), archive);
}

// Also runs in the middle of FileReplace, after the new contents are read and before they are
// moved in.
void FileFacet::FileNew() {
    CEngine& engine = Engine();
    ResetTeaching(engine);
    EmptyProgram(engine);
    ResetRunning(engine);
    ForgetPreviousProgram(engine);
    engine.ClearStat();
    // Or the first run of the new program would overwrite the old one's statistics.
    if (!KeptIn(engine).empty())
        UseStatisticsFile({});
}

// Unlike FileReplace, it does not go through FileNew, so the teaching state and the run counter
// stay as they were.
bool FileFacet::FileOpen(const std::filesystem::path& path) {
    const WaitCursor waiting;
    std::string problem;
    const auto load = [this](Archive& archive) { Serialize(archive); };
    if (LoadArchive(path, load, problem) != LoadResult::Loaded) {
        if (problem == GetTextEntry(EngineText::InvalidFormat))
            EngineMessageBox(problem);
        return false;
    }
    TakeUpProgram(path);
    return true;
}

// Shows no message itself: the reason for a failure goes back to the caller in problem.
bool FileFacet::FileReplace(const std::filesystem::path& path, std::string& problem) {
    const WaitCursor waiting;
    const auto load = [this](Archive& archive) {
        // FileNew is handed over and not called first, so an unreadable file leaves the old
        // program untouched.
        LoadProgram(Engine(), archive, [this] { FileNew(); });
    };
    if (LoadArchive(path, load, problem) != LoadResult::Loaded)
        return false;
    TakeUpProgram(path);
    return true;
}

void FileFacet::TakeUpProgram(const std::filesystem::path& path) {
    CEngine& engine = Engine();
    ForgetPreviousProgram(engine);
    // Must follow ForgetPreviousProgram, which resets the name counts that are found again here.
    engine.FindMaxNameCount();
    engine.FindPosMinMaxAll();
    if (KeepsStatisticsFiles(engine)) {
        const std::filesystem::path file = StatisticsFileOf(engine, path);
        // A program that has no statistics yet must not inherit those of the one before it.
        if (file != KeptIn(engine))
            engine.ClearStat();
        UseStatisticsFile(file);
    } else if (!KeptIn(engine).empty()) {
        // Or switching to files later would write this program's statistics into that one's.
        UseStatisticsFile({});
    }
}

bool FileFacet::OpenSteps(const std::filesystem::path& path) {
    const auto load = [this](Archive& archive) { LoadSteps(Engine(), archive); };
    return LoadArchive(path, load) == LoadResult::Loaded;
}

// The statistics are touched only after the program itself is saved. SaveCopy leaves them out, so
// a copy does not change which file they go to.
bool FileFacet::FileSave(const std::filesystem::path& path) {
    if (!SaveCopy(path))
        return false;
    if (KeepsStatisticsFiles(Engine()))
        KeepStatisticsWith(path);
    return true;
}

bool FileFacet::SaveCopy(const std::filesystem::path& path) {
    const WaitCursor waiting;
    return SaveArchive(path, [this](Archive& archive) { Serialize(archive); });
}

// Ties the statistics to the program just saved. With runs in memory and no file yet, the file is
// taken up and written at once. Where it already holds statistics, the operator may be asked which
// ones to keep.
void FileFacet::KeepStatisticsWith(const std::filesystem::path& program) {
    CEngine& engine = Engine();
    const std::filesystem::path file = StatisticsFileOf(engine, program);
    // Noted before the file is taken up, because the decision below depends on what was there
    // beforehand.
    const bool held = HoldsStatistics(file);
    if (held && KeepsRunsSoFarIn(file))
        return;
    UseStatisticsFile(file);
    // Kept only in memory, what was collected before this save would be lost to a new program
    // or to opening another before the next run's end writes it.
    const CStatCollect& collection = engine.GetStatCollect();
    // Nothing is written if the file had contents of its own, if the collection did not take up
    // this file, or if there are no runs.
    if (held || collection.GetFileName() != file || collection.GetLists().empty())
        return;
    WriteStatistics();
}

// Does nothing for a program that has no file name, as the statistics file is named after it. The
// operator is asked only about runs collected by hand; otherwise the file is simply opened.
void FileFacet::TakeUpStatisticsFile(bool collectedByHand) {
    CEngine& engine = Engine();
    if (!KeepsStatisticsFiles(engine) || engine.GetFileName().empty())
        return;
    const std::filesystem::path file = StatisticsFileOf(engine, engine.GetFileName());
    if (collectedByHand && HoldsStatistics(file) && KeepsRunsSoFarIn(file))
        return;
    UseStatisticsFile(file);
}

// True means that the collected runs were written to the file and the caller must not open it.
// False leaves the opening to the caller, either because nothing would be lost or because the
// operator answered No.
bool FileFacet::KeepsRunsSoFarIn(const std::filesystem::path& file) {
    CEngine& engine = Engine();
    CStatCollect& collection = engine.GetStatCollect();
    // Runs that a file already holds, or none at all, are not lost by taking up another.
    if (!KeptIn(engine).empty() || collection.GetLists().empty())
        return false;
    const std::string question = fmt::format(
        "{} already holds statistics. Write the ones collected so far over them? No opens the "
        "file's statistics and drops the ones collected so far.",
        file.string());
    if (EngineMessageBox(question, Buttons::YesNo) != Answer::Yes)
        return false;
    // The name must be set first, since WriteStatistics takes its target from the collection.
    collection.SetFileName(file);
    WriteStatistics();
    return true;
}

void FileFacet::WriteStatistics() {
    CStatCollect& collection = Engine().GetStatCollect();
    const std::filesystem::path& file = collection.GetFileName();
    // The result folder may not exist yet.
    MakeFolder(file.parent_path());
    if (!collection.Save())
        ShowFileFailure(file, FileErrorText(errno));
}

// An empty path stands for no file: the collection is then kept in memory only.
void FileFacet::UseStatisticsFile(const std::filesystem::path& file) {
    Engine().OpenStatistics(file);
    // Statistics read back are summed up at once, not only after the next run.
    Engine().CalculateStat();
}

// The header is the first record in the file, so the comment and picture can be shown without
// loading the program into the engine.
std::optional<ProgramPreview> FileFacet::ReadProgram(const std::filesystem::path& path) const {
    ProgramHeader header;
    if (LoadRecord(path, header) != LoadResult::Loaded)
        return std::nullopt;
    return std::move(header.preview);
}

}  // namespace kep
