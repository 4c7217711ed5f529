#include "app/stepdialogs/simple_setups.h"

#include <numbers>

#include "app/stepdialogs/shown_number.h"
#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/dialogs/pick_dialogs.h"
#include "engine/core/control.h"
#include "engine/core/program/step.h"
#include "engine/features/constructed/construction_steps.h"
#include "engine/features/datums/frame_steps.h"
#include "engine/features/defined/gage_step.h"
#include "engine/steps/flow/jump_features.h"

namespace kep {
namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr int kAngleDigits = 4;

/// Asked in degrees; nothing after Cancel.
std::optional<double> AskAngle(double radians) {
    const ShownNumber shown{radians, kDegreesPerRadian, kAngleDigits};
    CInputDlg input{"Enter Rotation Angle"};
    input.m_text = shown.Text();
    if (!input.DoModal())
        return std::nullopt;
    return shown.ReadBack(input.m_text);
}

/// The lines of that kind, as the program list shows them.
std::vector<CBrowseToolDlg::Line> LinesOfKind(CEngine& engine, StepKind kind) {
    std::vector<CBrowseToolDlg::Line> lines;
    for (const int line : LinesFrom(engine, 0)) {
        if (engine.GetItem(line)->m_wKind == kind)
            lines.push_back({line, engine.GetItemString(line)});
    }
    return lines;
}

/// The chosen line, kNoLine when none was; nothing after Cancel.
std::optional<int> AskTarget(CEngine& engine, CFeature& feature, const CItem& item,
                             StepKind targetKind) {
    const int current = std::max(engine.FindItem(JumpStep{item}.Target()), 0);
    CBrowseToolDlg browser{feature.GetItemName(), LinesOfKind(engine, targetKind), current};
    if (!browser.DoModal())
        return std::nullopt;
    return browser.ChosenLine();
}

/// Switches the program list's line details off while a dialog lists the lines.
class DetailsOff {
public:
    explicit DetailsOff(CEngine& engine)
        : m_detail{engine.GetControl().lineDetail}, m_kept{m_detail} {
        m_detail = false;
    }
    ~DetailsOff() { m_detail = m_kept; }
    DetailsOff(const DetailsOff&) = delete;
    DetailsOff& operator=(const DetailsOff&) = delete;

private:
    bool& m_detail;
    bool m_kept;
};

}  // namespace

bool SetupGageStep(CEngine& engine, CFeature& feature, CItem& item) {
    GageStep gage{item};
    const CONTROL_STRUCT& control = engine.GetControl();
    const ShownNumber diameter{gage.Diameter(), control.unitFactor, control.displayDigits};
    CInputSelectDlg input{feature.GetItemName() + " " + Tr(EngineText::Diameter),
                          CInputSelectDlg::ListKind::GageDirection};
    input.m_text = diameter.Text();
    input.m_index = gage.StoredDirection();
    if (!input.DoModal())
        return false;
    gage.SetDiameter(diameter.ReadBack(input.m_text));
    gage.SetDirection(static_cast<GageDirection>(input.m_index));
    return true;
}

bool SetupRotateFrameStep(CEngine&, CFeature&, CItem& item) {
    RotateFrameStep rotation{item};
    const auto radians = AskAngle(rotation.Angle());
    if (!radians)
        return false;
    rotation.SetAngle(*radians);
    return true;
}

bool SetupRotateStep(CEngine&, CFeature& feature, CItem& item) {
    RotateStep rotation{item};
    const auto radians = AskAngle(rotation.Angle());
    if (!radians)
        return false;
    rotation.SetAngle(*radians);
    feature.Calculation(item, true);
    return true;
}

bool SetupExecuteStep(CEngine& engine, CFeature& feature, CItem& item) {
    const auto line = AskTarget(engine, feature, item, StepKind::Section);
    if (!line || *line == kNoLine)
        return false;
    if (const CItem* section = engine.GetItem(*line))
        JumpStep{item}.SetTarget(section->m_strName);
    return true;
}

bool SetupGotoStep(CEngine& engine, CFeature& feature, CItem& item) {
    std::optional<int> line;
    {
        const DetailsOff plainList{engine};
        line = AskTarget(engine, feature, item, StepKind::Label);
    }
    if (!line)
        return false;
    if (const CItem* label = engine.GetItem(*line))
        JumpStep{item}.SetTarget(label->m_strName);
    return true;
}

}  // namespace kep
