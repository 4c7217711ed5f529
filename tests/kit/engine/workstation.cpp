#include "tests/kit/engine/workstation.h"

#include <fmt/format.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>

#include "devbase/vision/vision.h"
#include "platform/drawing/view_window.h"

namespace kep {

ScriptedEngine::~ScriptedEngine() {
    StopRunThread();
    StopMoveThread();
}

void ScriptedEngine::RepaintTool() {
    CVision& camera = ToolCamera();
    if (camera.GetClearType() < CameraKind::DrawsItself && camera.GetWnd())
        camera.GetWnd()->Invalidate();
}

bool ScriptedEngine::DoSetup(SetupScope, CFeature&, CItem& item) {
    return IfOffline() || !onSetup || onSetup(item);
}

bool ScriptedEngine::DoModify(int index, CFeature&, CItem& item) {
    return !onModify || onModify(item, index);
}

void ScriptedEngine::ShowPromptMag(int packageType, int parameter, const std::string& text,
                                   const std::string& second) {
    prompts.emplace_back(packageType, parameter, text, second);
}

void ScriptedEngine::ShowPassFailMag(std::span<const CResult* const> results,
                                     std::chrono::milliseconds shownFor) {
    std::vector<std::string> titles;
    for (const CResult* result : results)
        titles.push_back(result->m_strTitle);
    shownResults.emplace_back(std::move(titles), shownFor);
}

bool ScriptedEngine::MoveStage(std::span<const double> position, Positioning positioning) {
    if (positioning == Positioning::Relative)
        Motion()->SetPos(position);
    else
        Motion()->SetAbsPos(position);
    return true;
}

bool ScriptedEngine::MoveStage(int axis, double position, Positioning positioning) {
    if (positioning == Positioning::Relative)
        Motion()->SetPos(axis, position);
    else
        Motion()->SetAbsPos(axis, position);
    return true;
}

bool ScriptedEngine::DoAreaScan(CFeature& handler, CItem& item, LASER_STRUCT& laser) {
    return onAreaScan ? onAreaScan(handler, item, laser)
                      : CEngine::DoAreaScan(handler, item, laser);
}

bool ScriptedEngine::MergeImage(Rect tile) {
    mergedTiles.push_back(tile);
    return true;
}

bool ScriptedEngine::SaveImage(const std::string& name, SaveImageMode mode) {
    savedImages.emplace_back(name, mode);
    if (mode == SaveImageMode::WorkingImage)
        std::ofstream{name, std::ios::binary};
    return true;
}

Workstation::Workstation(Part part, const WorkstationSpec& spec)
    : installation{
          fmt::format("[Machine]\nModel={}\nStage=simulated\nCamera=simulated\n", spec.model)} {
    engine.SetPath(installation->SettingsFolder());
    engine.SetSystem(spec.model);
    engine.OpenConfig();
    engine.OpenFormat();
    Control().pixelX = spec.optics.pixelWidth;
    Control().pixelY = spec.optics.pixelHeight;

    auto stage = std::make_unique<SimStage>(spec.stage);
    auto camera = std::make_unique<CSimCamera>(*stage, std::move(part), spec.optics);
    m_stage = stage.get();
    m_camera = camera.get();
    engine.AssignMotion(std::move(stage));
    engine.AssignVision(CameraSlot::Live, std::move(camera));

    if (spec.beforeStart) {
        spec.beforeStart(engine);
        // The hook may have fitted a stage and camera of its own.
        m_stage = dynamic_cast<SimStage*>(engine.Motion());
        m_camera = dynamic_cast<CSimCamera*>(engine.Vision(CameraSlot::Live));
    }
    engine.Start();
    m_stage->Initialization(true);
    m_stage->InitLight(true);
}

void Workstation::Place(Part part) {
    m_camera->Place(std::move(part));
}

void Workstation::StandAt(double x, double y, double z) {
    m_stage->JumpTo({x, y, z});
}

std::vector<std::string> Workstation::StepNames() const {
    std::vector<std::string> names;
    for (int line = 0; line < engine.GetTotal(); ++line)
        names.push_back(engine.GetItem(line)->m_strName);
    return names;
}

CItem& Workstation::Item(std::string_view name) const {
    CItem* item = engine.GetItem(name);
    if (!item)
        throw std::out_of_range{fmt::format("The program has no item named {}", name)};
    return *item;
}

bool Workstation::Run(int repeats) {
    return StartRun(RunType::Production, repeats) && Proceed();
}

bool Workstation::Go() {
    stepper.Go();
    return Proceed();
}

bool Workstation::StartRun(RunType type, int repeats) {
    engine.SetRunType(type);
    if (!engine.InitRun())
        return false;
    engine.SetRunLine(0);
    stepper.Start();
    engine.SetRepeatTotal(repeats);
    return engine.GetMode() == WorkMode::Run;
}

bool Workstation::Proceed(Milliseconds patience) {
    for (const TimePoint start = Now(); stepper.Timer() && Since(start) < patience;) {
        Sleep(*stepper.Timer());
        stepper.OnTimer();
        if (betweenTicks)
            betweenTicks();
    }
    return engine.GetMode() != WorkMode::Run;
}

}  // namespace kep
