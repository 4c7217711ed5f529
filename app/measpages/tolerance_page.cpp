#include "app/measpages/tolerance_page.h"

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "engine/core/handlers/feature.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"

namespace kep {

TolerancePage::TolerancePage(CEngine& engine, CFeature& feature, CItem& item)
    : ResultPage{TextId::Tolerance}, m_engine{engine}, m_feature{feature}, m_item{item} {
    m_name = item.m_strName;
    m_frame = FrameIndexOf(engine, item.m_strRefName);
    if (item.m_arrResult.empty())
        return;
    const CResult& first = item.m_arrResult.front();
    m_dataFile = first.GetOutput(OutputFlag::DataFile);
    m_spc = first.GetOutput(OutputFlag::SpcFile);
    m_dde = first.GetOutput(OutputFlag::Dde);
    m_spare = first.GetOutput(OutputFlag::Spare);
    m_clipboard = first.GetOutput(OutputFlag::Clipboard);
    m_comport = first.GetOutput(OutputFlag::SerialPort);
    m_pause = first.GetOutput(OutputFlag::PauseOnFail);
}

int TolerancePage::FrameIndexOf(CEngine& engine, const std::string& frameName) {
    for (int index = 1; index < engine.GetFrameTotal(); ++index) {
        const CFrame* frame = engine.GetFrameStruct(index);
        if (frame && frame->name == frameName)
            return index;
    }
    return 0;
}

std::vector<std::string> TolerancePage::FrameNames() const {
    std::vector<std::string> names;
    for (int index = 0; index < m_engine.GetValidFrameTotal(-1); ++index) {
        const CFrame* frame = m_engine.GetFrameStruct(index);
        // The machine's own frame has no name of its own.
        names.push_back(frame && !frame->name.empty() ? frame->name : "MCS");
    }
    return names;
}

std::string TolerancePage::NameOfFrame(int index) const {
    const CFrame* frame = index >= 0 ? m_engine.GetFrameStruct(index) : nullptr;
    return frame ? frame->name : "MCS";
}

void TolerancePage::ClampFrame() {
    const int offered = static_cast<int>(FrameNames().size());
    if (m_frame >= offered)
        m_frame = offered - 1;
}

form::Item TolerancePage::OutputGroup() {
    const CSystemSettings& settings = App().Settings();
    const bool statistics = settings.IsModelSeries3() || settings.IsModelSeries4();
    const bool pauses = m_engine.GetMoveType() != MoveType::Manual;
    return Group{Id::Output,
                 Column{
                     Form{Choice(TextId::Print, m_print,
                                 {TextId::None, TextId::Fail, TextId::Pass, TextId::AllResults})},
                     Check(Id::File, m_dataFile),
                     Check(Id::Clipboard, m_clipboard),
                     Check(Id::Excel, m_dde).ShownIf(statistics),
                     Check("SPC", m_spc).ShownIf(statistics),
                     Check(Id::Comport, m_comport),
                     Check(Id::PauseOnFail, m_pause).ShownIf(pauses),
                 }};
}

void TolerancePage::StoreOutputs(CResult& result) const {
    result.m_wPrint = static_cast<PrintCondition>(m_print < 0 ? 0 : m_print);
    result.SetOutput(OutputFlag::Metric, m_feature.GetFlag(m_item, ItemFlag::Metric));
    result.SetOutput(OutputFlag::Polar, m_feature.GetFlag(m_item, ItemFlag::Polar));
    StoreRoutes(result);
}

void TolerancePage::StoreRoutes(CResult& result) const {
    result.SetOutput(OutputFlag::DataFile, m_dataFile);
    result.SetOutput(OutputFlag::SpcFile, m_spc);
    result.SetOutput(OutputFlag::Dde, m_dde);
    result.SetOutput(OutputFlag::Spare, m_spare);
    result.SetOutput(OutputFlag::Clipboard, m_clipboard);
    result.SetOutput(OutputFlag::SerialPort, m_comport);
    result.SetOutput(OutputFlag::PauseOnFail, m_pause);
}

void TolerancePage::Recalculate() {
    m_feature.Calculation(m_item, true);
}

void TolerancePage::Print() {
    for (const CResult& result : m_item.m_arrResult)
        if (result.GetOutput(OutputFlag::Shown))
            m_engine.OutPrintTeach(result);
}

void TolerancePage::Send() {
    for (const CResult& result : m_item.m_arrResult) {
        if (!result.GetOutput(OutputFlag::Shown))
            continue;
        if (m_dataFile)
            m_engine.OutFileStep(true, result);
        if (m_dde)
            m_engine.OutDDEStep(false, result);
        if (m_spc)
            m_engine.OutSPCStep(ExchangeFile::Common, result);
        if (m_clipboard)
            m_engine.OutClipboardStep(result);
        if (m_comport)
            m_engine.OutComportStep(result);
    }
}

}  // namespace kep
