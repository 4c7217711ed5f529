#include "app/measpages/tolerance_page.h"

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"

namespace kep {

namespace {

constexpr const char* kMachineFrame = "MCS";

}  // namespace

int FrameIndexOf(CEngine& engine, const std::string& name) {
    for (int index = 1; index < engine.GetFrameTotal(); ++index) {
        if (const CFrame* frame = engine.GetFrameStruct(index); frame && frame->name == name)
            return index;
    }
    return 0;
}

std::string FrameNameAt(CEngine& engine, int index) {
    const CFrame* frame = index >= 0 ? engine.GetFrameStruct(index) : nullptr;
    return frame ? frame->name : kMachineFrame;
}

std::vector<std::string> CTolerancePage::FrameNames() const {
    std::vector<std::string> names;
    for (int index = 0; index < Engine().GetValidFrameTotal(-1); ++index) {
        const CFrame* frame = Engine().GetFrameStruct(index);
        // The machine's own frame has no name of its own.
        names.push_back(frame && !frame->name.empty() ? frame->name : kMachineFrame);
    }
    return names;
}

void CTolerancePage::ClampFrame() {
    const int offered = static_cast<int>(FrameNames().size());
    if (m_frameIndex >= offered)
        m_frameIndex = offered - 1;
}

form::Item CTolerancePage::OutputGroup(bool offersPause) {
    const CSystemSettings& settings = App().Settings();
    const bool statistics = settings.IsModelSeries3() || settings.IsModelSeries4();
    const bool pauses = offersPause && Engine().GetMoveType() != MoveType::Manual;
    return Group{Id::Output,
                 Column{
                     Form{Choice(TextId::Print, m_print,
                                 {TextId::None, TextId::Fail, TextId::Pass, TextId::AllResults})},
                     Check(Id::File, m_outputs.dataFile),
                     Check(Id::Clipboard, m_outputs.clipboard),
                     Check(Id::Excel, m_outputs.dde).ShownIf(statistics),
                     Check("SPC", m_outputs.spc).ShownIf(statistics),
                     Check(Id::Comport, m_outputs.serialPort),
                     Check(Id::PauseOnFail, m_pauseOnFail).ShownIf(pauses),
                 }};
}

void CTolerancePage::StoreOutputs(CResult& result) const {
    result.m_wPrint = static_cast<PrintCondition>(m_print < 0 ? 0 : m_print);
    result.SetOutput(OutputFlag::Metric, Feature().GetFlag(Step(), ItemFlag::Metric));
    result.SetOutput(OutputFlag::Polar, Feature().GetFlag(Step(), ItemFlag::Polar));
    StoreRoutes(result);
}

void CTolerancePage::StoreRoutes(CResult& result) const {
    m_outputs.StoreIn(result);
    result.SetOutput(OutputFlag::PauseOnFail, m_pauseOnFail);
}

void CTolerancePage::Recalculate() {
    Feature().Calculation(Step(), true);
}

}  // namespace kep
