/*
 * Holds what the measurement tolerance pages have in common: the frame list, the output group, and
 * the writing of shared choices into the step and its results. Controls edit the page's members,
 * and the Store methods copy these out later, per step in StoreStepChoices and per result in
 * StoreOutputs. StoreOutputs ends in StoreRoutes, so an apply can write the routes without
 * touching the print choice.
 */
#include "app/measpages/tolerance_page.h"

#include <algorithm>

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/handlers/measure_feature.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

namespace kep {

ResultType ZoneType(int mode, ResultType current) {
    if (mode <= MeasureStep::kNoTolerance)
        return ResultType::None;
    // With mode 1, None becomes Zone, while a type that is already set comes back unchanged.
    return current == ResultType::None ? ResultType::Zone : current;
}

std::vector<std::string> CTolerancePage::FrameNames() const {
    return kep::FrameNames(Engine(), Engine().GetValidFrameTotal(-1));
}

void CTolerancePage::ClampFrame() {
    m_frameIndex = ClampToList(m_frameIndex, static_cast<int>(FrameNames().size()));
}

form::Item CTolerancePage::OutputGroup(bool offersPause) {
    const CSystemSettings& settings = App().Settings();
    const bool statistics = settings.IsModelSeries3() || settings.IsModelSeries4();
    // A hidden box still has its value stored: StoreRoutes writes m_pauseOnFail whether or not the
    // box was on show.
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
    // A negative index means nothing is selected in the list, and it is stored as condition 0.
    result.m_wPrint = static_cast<PrintCondition>(m_print < 0 ? 0 : m_print);
    result.SetOutput(OutputFlag::Metric, Feature().GetFlag(Step(), ItemFlag::Metric));
    result.SetOutput(OutputFlag::Polar, Feature().GetFlag(Step(), ItemFlag::Polar));
    StoreRoutes(result);
}

void CTolerancePage::StoreRoutes(CResult& result) const {
    m_outputs.StoreIn(result);
    result.SetOutput(OutputFlag::PauseOnFail, m_pauseOnFail);
}

void CTolerancePage::StoreStepChoices() {
    MeasureStep step{Step()};
    // The step now keeps the unit it was last set up in.
    Feature().SetSysFlag(Step());
    // Negative list indexes become 0 here too, so an empty choice means no tolerance rather than a
    // mode of -1.
    step.SetPrint(static_cast<PrintCondition>(std::max(m_print, 0)));
    step.SetToleranceMode(std::max(m_mode, 0));
}

void CTolerancePage::Recalculate() {
    Feature().Calculation(Step(), true);
}

}  // namespace kep
