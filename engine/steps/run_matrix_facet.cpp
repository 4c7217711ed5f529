/*
 * Runs one program over the parts of a matrix by moving the engine's base frame from part to part.
 * The matrix is built or read first; InitRunMatrix then saves the base frame, and the initial run
 * walks through a list of tasks that move the stage, measure alignment points and fix where the
 * matrix lies. After that FirstRunMatrixPart and NextRunMatrixPart select a part and put the base
 * frame on it, and EndRunMatrix puts the saved frame back. RunStepper drives the initial run: it
 * asks whether the current step is done before it calls for the next.
 */
#include "engine/steps/run_matrix_facet.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "devbase/motion/motion.h"
#include "devbase/vision/vision.h"
#include "engine/core/machine/travel_check.h"
#include "engine/core/records/item.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"
#include "engine/geometry/item_geometry.h"
#include "engine/steps/matrix/run_matrix.h"
#include "engine/tools/finders/tool_array.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/archive/archive_file.h"
#include "platform/files/installation.h"
#include "platform/files/paths.h"
#include "platform/text/text.h"

namespace kep {
namespace {

/// The stored tool whose place in the image shifts every part.
constexpr std::uint32_t kPlacingTool = 1;
constexpr std::string_view kLoadPartMessage = "Load Part";
// In capitals because the program name is put through Upper before the search.
constexpr std::string_view kTextProgramExtension = ".PXT";

// Fixes the axis order x, y, z, w in which the travel check and the motion calls take a point.
std::array<double, 4> Axes(const CDPoint& point) {
    return {point.x, point.y, point.z, point.w};
}

}  // namespace

// The matrix lasts as long as the facet, while the saved frame is filled by InitRunMatrix and
// emptied by EndRunMatrix.
struct RunMatrixFacet::State {
    CRunMatrix matrix;
    /// The program's base frame as it was before the run moved it from part to part.
    std::optional<CFrame> savedBaseFrame;
};

RunMatrixFacet::RunMatrixFacet() = default;

CRunMatrix& RunMatrixFacet::GetRunMatrix() {
    return m_state->matrix;
}

const CRunMatrix& RunMatrixFacet::GetRunMatrix() const {
    return m_state->matrix;
}

// Changes the type alone: the panels stay as they were built, unlike in CreateRunMatrix.
void RunMatrixFacet::SetRunMatrixType(int type) {
    m_state->matrix.type = static_cast<MatrixType>(type);
}

void RunMatrixFacet::SetRunMatrixCenterType(int type) {
    m_state->matrix.centerType = type;
}

void RunMatrixFacet::SetRunMatrixCenterName(const std::string& name) {
    m_state->matrix.centerName = name;
}

void RunMatrixFacet::SetRunMatrixAlignmentCounts(int count) {
    // A count of 5 becomes 2 and -1 becomes 0. The initial run stores its measurements at indexes
    // 0 and 1 only, so two points are the most it can use.
    m_state->matrix.alignmentCount = std::clamp(count, 0, 2);
}

bool RunMatrixFacet::CreateRunMatrix(int type, int panelRows, int panelColumns, int rows,
                                     int columns, int unused) {
    m_state->matrix.type = static_cast<MatrixType>(type);
    const bool created = m_state->matrix.Create(panelRows, panelColumns, rows, columns, unused);
    // The count goes on across strips and panels instead of starting again: with two strips of
    // three parts in their first list, the first strip gets 0 to 2 and the second 3 to 5.
    int number = 0;
    for (CPanel& panel : m_state->matrix.panels)
        for (CStrip& strip : panel.strips)
            for (CPart& part : strip.parts[0])
                part.number = number++;
    return created;
}

bool RunMatrixFacet::IfRunMatrixChanged(int type, int panelRows, int panelColumns, int rows,
                                        int columns, int) const {
    return m_state->matrix.IfChanged(static_cast<MatrixType>(type), panelRows, panelColumns, rows,
                                     columns);
}

bool RunMatrixFacet::OpenRunMatrix(const std::filesystem::path& file) {
    if (!ReadRunMatrix(file))
        return false;
    // Asked only after the read, so that both the option and the program name come from the matrix
    // just loaded.
    if (const std::optional<MatrixProgram> program = RunMatrixProgram()) {
        if (program->isText)
            Engine().OpenTextProgram(program->file);
        else
            Engine().FileOpen(program->file);
    }
    return true;
}

bool RunMatrixFacet::ReadRunMatrix(const std::filesystem::path& file) {
    std::string problem;
    return ReadRunMatrix(file, problem);
}

bool RunMatrixFacet::ReadRunMatrix(const std::filesystem::path& file, std::string& problem) {
    // Reading goes into a copy, which replaces the current matrix only at the end. A field that
    // the reading does not set keeps its present value, but the panels start empty so that no
    // current one is carried over.
    CRunMatrix loaded = m_state->matrix;
    loaded.panels.clear();
    if (LoadArchive(
            file, [&](Archive& ar) { loaded.Serialize(ar); }, problem) != LoadResult::Loaded)
        return false;
    // A session keeps its matrix set up or not: one kept as every matrix starts is offered the
    // Start of the first part again.
    loaded.setUp = loaded.IsPlaced();
    m_state->matrix = std::move(loaded);
    return true;
}

std::optional<MatrixProgram> RunMatrixFacet::RunMatrixProgram() const {
    const CRunMatrix& matrix = m_state->matrix;
    if (!matrix.IfOptionConfEnabled(MatrixConfig::OpenProgram) || matrix.programName.empty())
        return std::nullopt;
    // "part.pxt" is found at 4 and counts as a text program; a bare ".pxt" is found at 0 and does
    // not, as it has no name before the extension. The test against npos is needed as well,
    // because npos is itself greater than 0.
    const std::size_t extension = Upper(matrix.programName).find(kTextProgramExtension);
    return MatrixProgram{
        .file = RealPath(matrix.programName, Installation::Current().ProgramFolder()),
        .isText = extension != std::string::npos && extension > 0,
    };
}

bool RunMatrixFacet::SaveRunMatrix(const std::filesystem::path& file) {
    return SaveArchive(file, [this](Archive& ar) { m_state->matrix.Serialize(ar); });
}

bool RunMatrixFacet::InitDrawRunMatrix(const Rect& area, int mode) {
    return m_state->matrix.InitDraw(area, mode);
}

void RunMatrixFacet::DrawRunMatrix(Canvas& canvas) const {
    m_state->matrix.DrawFrame(canvas);
    m_state->matrix.Draw(canvas);
}

// The run

bool RunMatrixFacet::InitRunMatrix() {
    // Must come before anything moves the base frame: both the centre measurement and the placing
    // on a part overwrite its origin, and EndRunMatrix can only restore what is saved here.
    CEngine& engine = Engine();
    if (const CFrame* base = engine.GetFrameStruct(0))
        m_state->savedBaseFrame = *base;
    engine.EnableToolInFocus(false);
    const CRunMatrix& matrix = m_state->matrix;
    // The stored lights and zoom matter only for measuring alignment points, so a run without them
    // keeps the present settings. Without motion the lights are passed over, but the zoom is still
    // set.
    if (matrix.alignmentCount > 0 && matrix.alignmentLighting > 0) {
        if (CMotion* motion = engine.Motion()) {
            motion->SetLightTop(matrix.alignmentTopLight);
            motion->SetLightBot(matrix.alignmentBottomLight);
        }
        engine.SetZoomIndex(matrix.alignmentZoom);
    }
    return m_state->matrix.InitRun(0);
}

bool RunMatrixFacet::InitRepeatRunMatrix() {
    return m_state->matrix.InitRunRepeat();
}

bool RunMatrixFacet::IfRunMatrixInitRunDone() const {
    return m_state->matrix.IfInitRunDone();
}

int RunMatrixFacet::GetRunMatrixInitRunSteps() const {
    return m_state->matrix.taskCount;
}

int RunMatrixFacet::GetRunMatrixInitRunIndex() const {
    return m_state->matrix.taskIndex;
}

std::string RunMatrixFacet::GetRunMatrixInitRunStepMsg() const {
    return m_state->matrix.initRunMessage;
}

// Carries out the current task without advancing the index; NextRunMatrixInitRunStep does that.
// With no task left or no motion it does nothing.
void RunMatrixFacet::RunMatrixInitRunStep() {
    CEngine& engine = Engine();
    CRunMatrix& matrix = m_state->matrix;
    const CRunMatrix::Task* task = matrix.CurrentTask();
    CMotion* motion = engine.Motion();
    if (!task || !motion)
        return;
    // The points come from the matrix file, and so may lie anywhere.
    const auto moveTo = [motion](const CDPoint& target) {
        const std::array<double, 4> axes = Axes(target);
        // A target that fails the travel check is not approached: the stage stays where it is and
        // the task remains the current one.
        if (CheckTravel(*motion, axes))
            motion->WaitAbsPos(axes);
    };
    switch (task->code) {
    case InitRunTask::LoadPart:
        matrix.initRunMessage = kLoadPartMessage;
        moveTo(matrix.loadPosition);
        break;
    case InitRunTask::FirstAlignment:
        engine.EditTool(ToolType::Crosshair);
        moveTo(matrix.firstAlignment);
        break;
    case InitRunTask::SecondAlignment:
        engine.EditTool(ToolType::Crosshair);
        // Starts from the measured first point, not the planned one, so an offset found there
        // carries over. If the first point was measured at x 10.2 and the vector is 50 in x, the
        // stage goes to 60.2. The first alignment step must therefore have been finished before.
        moveTo(matrix.measuredAlignment[0] + matrix.alignmentVector);
        break;
    case InitRunTask::LoadPosition: moveTo(matrix.loadPosition); break;
    case InitRunTask::None:
    case InitRunTask::Nothing: break;
    }
}

bool RunMatrixFacet::IfRunMatrixInitRunStepDone() {
    const CRunMatrix::Task* task = m_state->matrix.CurrentTask();
    if (task && task->waitType != 0)
        return false;
    // Without motion there is nothing to wait for, and the step counts as done. Otherwise StickOn
    // is called once the move is over, so this question also acts on the machine.
    CMotion* motion = Engine().Motion();
    if (motion && !motion->IfMoveDone())
        return false;
    if (motion)
        motion->StickOn();
    return true;
}

/// Where the operator has brought the stage; with a centre step, where that step finds the centre.
CDPoint RunMatrixFacet::AlignmentPointHere() {
    CEngine& engine = Engine();
    std::array<double, 4> stage{};
    engine.GetPos(stage);
    CDPoint here{stage[0], stage[1], stage[2], stage[3]};
    const CRunMatrix& matrix = m_state->matrix;
    if (matrix.centerType != 1)
        return here;
    // The program's steps are to run from where the stage now stands, so X and Y of the base
    // origin are moved there first. Z and the angles stay as they are.
    if (CFrame* base = engine.GetFrameStruct(0)) {
        base->origin.x = here.x;
        base->origin.y = here.y;
    }
    // The whole program runs, not just the centre step, so that steps which the centre builds on
    // are measured too.
    for (int line = 0; line < engine.GetTotal(); ++line) {
        RUN_STRUCT position{.m_bMove = true,
                            .m_bProcess = true,
                            .m_nLine = line,
                            .m_nSubIndex = RUN_STRUCT::kWholeLine};
        engine.Run(position);
    }
    // Only X and Y come from the centre; Z and W remain those of the stage. If no item has that
    // name, the stage position is the answer.
    if (const CItem* center = engine.GetItem(matrix.centerName)) {
        const CDPoint centre = PointOf(*center);
        here.x = centre.x;
        here.y = centre.y;
    }
    return here;
}

// Takes in the result of the current task before starting the next. The order matters, because
// AlignmentPointHere reads the stage, which the next task may move away.
void RunMatrixFacet::NextRunMatrixInitRunStep() {
    CRunMatrix& matrix = m_state->matrix;
    const CRunMatrix::Task* task = matrix.CurrentTask();
    const InitRunTask code = task ? task->code : InitRunTask::None;
    if (code == InitRunTask::FirstAlignment) {
        matrix.measuredAlignment[0] = AlignmentPointHere();
        // Has to precede DoAlignment, since GetRunMatrixStart begins from firstAlignment. W keeps
        // its planned value.
        if (matrix.IfOptionConfEnabled(MatrixConfig::MeasuredFirstPoint)) {
            matrix.firstAlignment.x = matrix.measuredAlignment[0].x;
            matrix.firstAlignment.y = matrix.measuredAlignment[0].y;
            matrix.firstAlignment.z = matrix.measuredAlignment[0].z;
        }
        // With two points the alignment waits until the second is measured.
        if (matrix.alignmentCount < 2)
            matrix.DoAlignment(GetRunMatrixStart());
    } else if (code == InitRunTask::SecondAlignment) {
        matrix.measuredAlignment[1] = AlignmentPointHere();
        matrix.DoAlignment(GetRunMatrixStart());
    }
    // With three tasks, indexes 0 and 1 move on to 1 and 2 and start that task; index 2 becomes 3
    // and ends the initial run. The alignment is then done once more, which also covers a run that
    // had no alignment task.
    if (++matrix.taskIndex >= matrix.taskCount) {
        matrix.initRunDone = true;
        matrix.DoAlignment(GetRunMatrixStart());
    } else {
        RunMatrixInitRunStep();
    }
}

void RunMatrixFacet::DoRunMatrixAlignment() {
    m_state->matrix.DoAlignment(GetRunMatrixStart());
}

/// The base frame takes the matrix's rotation and lies on the part, shifted back by where the
/// program's placing tool stands off the image centre.
bool RunMatrixFacet::PutBaseFrameOnActivePart() {
    CEngine& engine = Engine();
    CFrame* base = engine.GetFrameStruct(0);
    const CPart* part = m_state->matrix.GetActivePart();
    if (!base || !part)
        return false;
    const CFrame& rotation = m_state->matrix.frame;
    // The angles and the rotation are copied together so that the base frame's two records of its
    // direction stay in agreement.
    base->angles = rotation.angles;
    base->rotation = rotation.rotation;
    base->origin.x = part->x;
    base->origin.y = part->y;
    base->origin.z = part->z;
    // A part at x 100 with a tool shift of 2.5 gives an origin at x 97.5. Z is not shifted, and
    // without a tool or a camera the origin is the part's own place.
    if (const std::optional<CDPoint> shift = GetRunMatrixToolShift()) {
        base->origin.x -= shift->x;
        base->origin.y -= shift->y;
    }
    return true;
}

std::optional<CDPoint> RunMatrixFacet::GetRunMatrixToolShift() {
    CEngine& engine = Engine();
    const CTool* tool = engine.GetProgramTools().Lookup(kPlacingTool);
    const CVision* camera = engine.Vision();
    if (!tool || !camera)
        return std::nullopt;
    const Point at = tool->GetPos();
    // The offset is taken in the image and then converted to machine distance: a tool at x 340
    // with the image centre at 320 passes on 20.
    const MachineOffset shift =
        engine.ImageShiftToMachine(at.x - camera->GetCenterX(), at.y - camera->GetCenterY());
    return CDPoint{shift.x, shift.y, 0};
}

CDPoint RunMatrixFacet::GetRunMatrixStart() {
    const CRunMatrix& matrix = m_state->matrix;
    CDPoint start = matrix.firstAlignment;
    // One placed by its lengths, set in the sheet, a file or the stage map, keeps its own.
    if (matrix.setUp || matrix.IsPlaced())
        return start;
    // PutBaseFrameOnActivePart subtracts this same shift. A first part at the start (2.5, -1) with
    // the shift (2.5, -1) thus gets its base origin at X and Y 0. Z and W stay those of
    // firstAlignment, as does the whole point when there is no shift.
    if (const std::optional<CDPoint> shift = GetRunMatrixToolShift()) {
        start.x = shift->x;
        start.y = shift->y;
    }
    return start;
}

bool RunMatrixFacet::FirstRunMatrixPart() {
    return m_state->matrix.SetFirstPart() && PutBaseFrameOnActivePart();
}

bool RunMatrixFacet::NextRunMatrixPart() {
    CEngine& engine = Engine();
    // The result belongs to the part just run, so it is recorded before SetNextPart selects
    // another and before the counts are cleared. A part passes only with a recent fail total below
    // 1.
    if (CPart* part = m_state->matrix.GetActivePart()) {
        part->SetRunFlag(true);
        part->SetPassFlag(engine.GetResultRecentFailTotal() < 1);
    }
    for (int group = 0; group <= 3; ++group)
        engine.ClearCount(group);
    return m_state->matrix.SetNextPart() && PutBaseFrameOnActivePart();
}

bool RunMatrixFacet::EndRunMatrix() {
    CFrame* base = Engine().GetFrameStruct(0);
    if (base && m_state->savedBaseFrame)
        *base = *m_state->savedBaseFrame;
    // Emptied so that a second call cannot put an old frame over one set since. The answer is true
    // even when nothing was saved.
    m_state->savedBaseFrame.reset();
    return true;
}

std::optional<std::string> RunMatrixFacet::GetActiveRunMatrixPart() const {
    const CEngine& engine = Engine();
    const CRunMatrix& matrix = m_state->matrix;
    if (engine.GetMode() != WorkMode::Run || engine.GetRunType() != RunType::Matrix || matrix.done)
        return std::nullopt;
    const CPart* part =
        matrix.GetPart(matrix.active.panel, matrix.active.strip, matrix.active.part);
    if (!part)
        return std::nullopt;
    return part->name;
}

void RunMatrixFacet::GetRunMatrixIndex(int& panel, int& strip, int& part) const {
    const PartIndex at = m_state->matrix.GetIndex();
    panel = at.panel;
    strip = at.strip;
    part = at.part;
}

// Moves the index alone: the base frame stays where it is and no result is recorded, unlike in
// NextRunMatrixPart.
bool RunMatrixFacet::IncreateRunMatrixIndex(int) {
    return m_state->matrix.IncreaseIndex();
}

void RunMatrixFacet::ResetRunMatrixIndex() {
    m_state->matrix.ResetIndex();
}

bool RunMatrixFacet::IfRunMatrixDone() const {
    return m_state->matrix.done;
}

bool RunMatrixFacet::IfRunMatrixRepeat() const {
    return m_state->matrix.IfOptionConfEnabled(MatrixConfig::Repeat);
}

bool RunMatrixFacet::IfRunMatrixRealignment() const {
    return m_state->matrix.IfOptionConfEnabled(MatrixConfig::Realign);
}

int RunMatrixFacet::GetRunMatrixRepeat() const {
    return m_state->matrix.repeat;
}

// Changes the point in place and answers true for any mode. The frame used is the one whose
// rotation PutBaseFrameOnActivePart gives to the base frame.
bool RunMatrixFacet::TransformMatrixPoint(int mode, CDPoint& point) const {
    if (mode == 1)
        m_state->matrix.frame.Transform(point);
    else
        m_state->matrix.frame.InverseTransform(point);
    return true;
}

}  // namespace kep
