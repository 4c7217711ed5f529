// make_demo [--machine] SHARE HOME: makes a demo installation in HOME from the folder SHARE, with
// pictures of a good and a bad sample part and the program taught on the good one. A file that is
// already there is left as it is, so that nothing the operator has changed is lost.
//

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "devbase/motion/motion.h"
#include "devbase/vision/dib_vision.h"
#include "engine/core/control.h"
#include "engine/core/modes.h"
#include "engine/core/records/format.h"
#include "engine/core/records/item.h"
#include "engine/core/records/result.h"
#include "engine/core/step_kind.h"
#include "engine/engine.h"
#include "engine/toolkinds/steps/tool_feature.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/files/installation.h"
#include "sim/sample_part.h"
#include "sim/sim_stage.h"
#include "support/picture/lead_image.h"

namespace fs = std::filesystem;
using namespace kep;

namespace {

constexpr const char* kProgram = "sample.prg";

int Fail(const std::string& why) {
    fmt::print(stderr, "make_demo: {}\n", why);
    return EXIT_FAILURE;
}

/// Copies the installation's own files, each unless it is there already.
bool CopyMissing(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_directories(to, error);
    for (const auto& entry : fs::recursive_directory_iterator{from, error}) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(target, error);
        else if (!fs::exists(target))
            fs::copy_file(entry.path(), target, error);
        if (error) {
            fmt::print(stderr, "make_demo: {}: {}\n", target.string(), error.message());
            return false;
        }
    }
    return !error;
}

Picture PictureOf(SampleCondition condition) {
    return Render(SamplePart(condition), SampleOptics(), Viewpoint{},
                  condition == SampleCondition::Good ? 1 : 2);
}

bool SavePicture(const fs::path& file, SampleCondition condition) {
    return fs::exists(file) || CLeadImage{PictureOf(condition)}.Save(file);
}

constexpr int kHoleOffset = 125;   ///< pixels from the image centre to each hole's
constexpr ToolSize kRing{25, 50};  ///< about the hole's edge, at 37.5 pixels

/// A circle taught from one hit of the Circle tool, laid over the hole that far right of centre.
bool TeachCircle(CEngine& engine, int offset) {
    const int before = engine.GetTotal();
    engine.SetMode(WorkMode::Teach);
    engine.ClearNameArray();
    engine.Teach(StepKind::Circle);
    if (!engine.EditTool(ToolType::Circle) ||
        !engine.PlaceTool({engine.GetImageCenter() + Point{offset, 0}, kRing, 0.0}))
        return false;
    engine.Edit(StepKind::Tool, CToolFeature::kMeasure);
    return engine.TeachDone() && engine.GetTotal() == before + 1;
}

/// A step of a kind that is built on the steps named.
CItem* TeachOn(CEngine& engine, StepKind kind, const std::vector<std::string>& sources) {
    engine.SetMode(WorkMode::Teach);
    engine.ClearNameArray();
    for (const std::string& name : sources)
        engine.AddNameString(name, true);
    engine.Teach(kind);
    return engine.TeachDone() ? engine.GetItem(engine.GetActiveLine()) : nullptr;
}

constexpr OutputColumn kFileColumns[] = {
    OutputColumn::Name,  OutputColumn::Actual,    OutputColumn::Nominal,  OutputColumn::Plus,
    OutputColumn::Minus, OutputColumn::Deviation, OutputColumn::PassFail,
};
/// As many as the result list shows without scrolling, and a printed line holds.
constexpr OutputColumn kScreenColumns[] = {OutputColumn::Name, OutputColumn::Actual,
                                           OutputColumn::Nominal, OutputColumn::Deviation,
                                           OutputColumn::PassFail};

void SetColumns(CFormat& format, std::span<const OutputColumn> columns) {
    format.ClearOutput();
    for (std::size_t position = 0; position < columns.size(); ++position)
        format.AddOutput(position, columns[position]);
    format.m_wItemTitle = 1;
}

void SetHeader(CFormat& format, std::span<const HeaderItem> items) {
    format.ClearHeader();
    for (std::size_t position = 0; position < items.size(); ++position)
        format.AddHeader(position, items[position]);
}

constexpr HeaderItem kFileHeader[] = {HeaderItem::Date, HeaderItem::Time, HeaderItem::Unit};
/// A printed page says which program measured, when, and in what unit.
constexpr HeaderItem kPrintHeader[] = {HeaderItem::FileName, HeaderItem::Date, HeaderItem::Time,
                                       HeaderItem::Unit};

/// The result list, the printed results and the result file show each result against its
/// tolerances.
bool SaveFormats(CEngine& engine) {
    if (fs::exists(engine.GetPath() / "format.pst"))
        return true;
    SetColumns(engine.GetFormat(FormatTarget::Screen), kScreenColumns);
    SetColumns(engine.GetFormat(FormatTarget::Print), kScreenColumns);
    SetHeader(engine.GetFormat(FormatTarget::Print), kPrintHeader);
    SetColumns(engine.GetFormat(FormatTarget::File), kFileColumns);
    CFormat& file = engine.GetFormat(FormatTarget::File);
    SetHeader(file, kFileHeader);
    file.m_wFileProperties = CFormat::kPropertiesHeader;
    return engine.SaveFormat();
}

/// Teaches the good part as a model 30 sees it: both holes, a frame through them, and their
/// distance of 10.000 +0.05 -0.05 mm.
bool TeachProgram(CEngine& engine, const fs::path& program) {
    if (fs::exists(program))
        return true;
    bool taught = TeachCircle(engine, -kHoleOffset) && TeachCircle(engine, kHoleOffset);
    std::vector<std::string> holes;
    for (int line = 0; line < engine.GetTotal(); ++line) {
        if (engine.GetItem(line)->m_wKind == StepKind::Circle)
            holes.push_back(engine.GetItem(line)->m_strName);
    }
    taught = taught && holes.size() == 2 && TeachOn(engine, StepKind::Frame, holes);
    CItem* distance = taught ? TeachOn(engine, StepKind::MeasureDistance, holes) : nullptr;
    if (!distance || distance->m_arrResult.empty())
        return false;
    CResult& result = distance->m_arrResult.front();
    result.m_dNominal = kSamplePitch;
    result.m_dPlus = result.m_dMinus = 0.05_mm;
    return engine.FileSave(program);
}

/// An engine of a model 30 in the installation, which looks at the good part's picture. The
/// picture is the part under the simulated stage's lights as they are at power-up, and the steps
/// keep those lights, so that on the simulated machine each step lights the part as it was taught.
void Prepare(CEngine& engine) {
    engine.SetPath(Installation::Current().SettingsFolder());
    engine.SetSystem(30);
    engine.OpenConfig();
    engine.OpenFormat();
    engine.AssignMotion(std::make_unique<SimStage>());
    auto camera = std::make_unique<CDibVision>();
    camera->Initialization(true, 0);
    camera->ReadPicture(PictureOf(SampleCondition::Good));
    engine.AssignVision(CameraSlot::Live, std::move(camera));
    engine.Start();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool machine = !arguments.empty() && arguments.front() == "--machine";
    if (machine)
        arguments.erase(arguments.begin());
    if (arguments.size() != 2)
        return Fail("usage: make_demo [--machine] SHARE HOME");
    const fs::path share = arguments[0];
    const fs::path home = fs::absolute(arguments[1]);

    if (!CopyMissing(share / (machine ? "machine" : "demo"), home))
        return Fail("cannot copy the installation into " + home.string());
    Installation installation{home};
    if (!installation.CreateFolders())
        return Fail("cannot create the folders of " + home.string());
    if (!SavePicture(installation.ImageFolder() / "good.bmp", SampleCondition::Good) ||
        !SavePicture(installation.ImageFolder() / "bad.bmp", SampleCondition::Bad))
        return Fail("cannot save the sample pictures");
    CEngine engine;
    Prepare(engine);
    const bool formatted = SaveFormats(engine);
    const bool taught = TeachProgram(engine, installation.ProgramFolder() / kProgram);
    // The installation keeps the settings of a controller that is yet to be set up, not those of
    // the stage that the program was taught on.
    auto unset = std::make_unique<CMotion>();
    unset->ReadProfile(Installation::Current().Settings());
    engine.AssignMotion(std::move(unset));
    engine.Stop();
    if (!formatted)
        return Fail("cannot save the result formats");
    return taught ? EXIT_SUCCESS : Fail("cannot teach the sample program");
}
