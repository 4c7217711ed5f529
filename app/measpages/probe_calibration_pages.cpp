/*
 * Calibrates touch probes from two form pages, one for a tip's position and radius and one for a
 * probe's offset from the camera. The touches and the calibration type live in the engine, so both
 * pages act on the same collection. Start empties the touches and switches the type on, and Finish
 * has the engine compute before the touches are dropped. The tip page also sets the tip's radius
 * to 0 meanwhile and gives it back unless a fit succeeds. Results stay in the rack's memory until
 * Save writes them.
 */
#include "app/measpages/probe_calibration_pages.h"

#include <chrono>

#include "app/frames/main_frame.h"
#include "app/measpages/result_rows.h"
#include "app/shell/main_app.h"
#include "app/ui/language/phrase.h"
#include "app/ui/language/save_failure.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/devices/probe_rack.h"
#include "engine/engine.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

using namespace std::chrono_literals;

/// The engine fits a ball through three touches; the offset takes one more, on the bore's top.
constexpr int kLeastTipTouches = 3;
constexpr int kLeastOffsetTouches = 4;

}  // namespace

// What both pages share

ProbeCalibrationPage::ProbeCalibrationPage(Phrase title, CEngine& engine)
    : FormPage{std::move(title)}, m_engine{engine} {
    // Touches left in the engine would count towards the number that enables Finish.
    m_engine.ClearProbeCalArray();
    // The count of touches is shown as they come.
    Every(500ms, [] {});
}

ProbeCalibrationPage::~ProbeCalibrationPage() {
    // For the offset page this is the whole clean-up: its touches stay in the array until the next
    // page or Start clears it.
    m_engine.SetProbeCalType(0);
}

bool ProbeCalibrationPage::IsCollecting() const {
    // The state is the engine's, so a collection started by one page counts as going on in the
    // other too.
    return m_engine.GetProbeCalType() != 0;
}

int ProbeCalibrationPage::TouchCount() const {
    return m_engine.GetProbeCalArraySize();
}

CProbe* ProbeCalibrationPage::SelectedProbe() const {
    // Can be null, so callers test it before use.
    return m_engine.GetProbeRack().GetAt(m_probe);
}

std::vector<std::string> ProbeCalibrationPage::ProbeNames() const {
    std::vector<std::string> names;
    const CRack& rack = m_engine.GetProbeRack();
    // Names keep the rack's order because the chosen position, `m_probe`, is used as the rack
    // index.
    for (int n = 0; n < rack.GetSize(); ++n)
        names.push_back(rack.GetAt(n)->GetName());
    return names;
}

// The touches go to the tip of the probe that the page shows.
void ProbeCalibrationPage::StartCollecting(int tip) {
    m_engine.ClearProbeCalArray();
    m_engine.SetProbeCalType(1);
    // The probe is changed before the tip, since `tip` counts within that probe.
    m_engine.ChangeProbe(m_probe);
    m_engine.ChangeTip(tip);
    App().MainFrame().StartProbeWatch();
}

form::Item ProbeCalibrationPage::Actions(int leastTouches, std::function<bool()> mayStart) {
    // Taken once, when the layout is built; the other buttons' conditions look at the current
    // state.
    const bool hasProbes = !ProbeNames().empty();
    return Column{
        Button(Id::Start, [this] { OnStart(); }).EnabledIf([this, mayStart] {
            return !IsCollecting() && mayStart();
        }),
        Button(TextId::Finish, [this] { OnDone(); }).EnabledIf([this, leastTouches] {
            return TouchCount() >= leastTouches;
        }),
        Button(Id::Stop, [this] { OnStop(); }).EnabledIf([this] { return IsCollecting(); }),
        Button(TextId::Save, [this] { OnSave(); }).EnabledIf([hasProbes] { return hasProbes; }),
        Stretch{},
    };
}

// Drops the touches, so any computing from them has to come first.
void ProbeCalibrationPage::EndCollecting() {
    m_engine.ClearProbeCalArray();
    m_engine.SetProbeCalType(0);
}

// The tip

CProbeTipCalPage::CProbeTipCalPage(CEngine& engine) : ProbeCalibrationPage{TextId::Tip, engine} {
    m_ballDiameter = 2 * engine.GetProbeRack().GetBallRadius();
    FillTip();
    // The offset page may end the collection that this page started.
    Every(500ms, [this] {
        if (!IsCollecting())
            RestoreRadius();
    });
}

CProbeTipCalPage::~CProbeTipCalPage() {
    EndCollecting();
    // Has to happen here: `m_collected` no longer exists when the base destructor runs.
    RestoreRadius();
}

void CProbeTipCalPage::RestoreRadius() {
    if (!m_collected)
        return;
    // Goes by the recorded indices, as another probe or tip may have been selected since Start.
    CProbe* probe = m_engine.GetProbeRack().GetAt(m_collected->probe);
    if (CTip* tip = probe ? probe->GetAt(m_collected->tip) : nullptr)
        tip->m_dRadius = m_collected->radius;
    // Emptied even if the tip was not found, so that later calls, the timer's included, do
    // nothing.
    m_collected.reset();
}

CTip* CProbeTipCalPage::SelectedTip() const {
    CProbe* probe = SelectedProbe();
    return probe ? probe->GetAt(m_tip) : nullptr;
}

void CProbeTipCalPage::FillTip() {
    const CProbe* probe = SelectedProbe();
    if (!probe)
        return;
    // With 3 tips an index of 4 becomes 2. With none, the inner max turns the upper bound of -1
    // into 0, as clamp needs bounds in order.
    m_tip = std::clamp(m_tip, 0, std::max(probe->GetSize() - 1, 0));
    // Remembers whose values the fields hold, so that OnTipChange can store them after the
    // selection has moved on.
    m_shownProbe = m_probe;
    m_shownTip = m_tip;
    if (const CTip* tip = SelectedTip()) {
        m_position = tip->m_dPosition;
        m_diameter = 2 * tip->m_dRadius;
    }
}

void CProbeTipCalPage::KeepTip(CTip& tip) const {
    tip.m_dPosition = m_position;
    tip.m_dRadius = m_diameter / 2;
}

void CProbeTipCalPage::TakeBallDiameter() {
    m_engine.GetProbeRack().SetBallRadius(m_ballDiameter / 2);
}

void CProbeTipCalPage::OnTipChange() {
    // The selection already names the new tip here; the typed values belong to the one shown
    // before.
    if (CProbe* probe = m_engine.GetProbeRack().GetAt(m_shownProbe)) {
        if (CTip* tip = probe->GetAt(m_shownTip))
            KeepTip(*tip);
    }
    FillTip();
}

void CProbeTipCalPage::OnStart() {
    TakeBallDiameter();
    CTip* tip = SelectedTip();
    if (!tip)
        return;
    // Comes before the radius is recorded. If the other page has just ended a collection, this tip
    // may still have radius 0, and that 0 would be recorded as the value to give back.
    RestoreRadius();
    m_collected = Uncalibrated{m_probe, m_tip, tip->m_dRadius};
    tip->m_dRadius = 0;
    // An empty teach mask lets the touches through.
    m_engine.ClearMaskArray();
    StartCollecting(m_tip);
}

void CProbeTipCalPage::OnDone() {
    // Taken again because the field may have been edited since Start, and the rack needs it before
    // the engine computes.
    TakeBallDiameter();
    // Too few touches or a failed fit leave the tip as it was.
    if (m_engine.CalculateProbeCalPos(m_standard))
        m_collected.reset();
    EndCollecting();
    // Does nothing after a successful fit, which has emptied `m_collected`; otherwise the old
    // radius returns.
    RestoreRadius();
    FillTip();
}

void CProbeTipCalPage::OnStop() {
    EndCollecting();
    RestoreRadius();
    // Reloads the fields from the rack, so values typed but not yet kept are lost.
    FillTip();
}

void CProbeTipCalPage::OnSave() {
    if (!SelectedProbe())
        return;
    TakeBallDiameter();
    EndCollecting();
    // Must precede KeepTip, or the old radius would overwrite the typed diameter.
    RestoreRadius();
    if (CTip* tip = SelectedTip())
        KeepTip(*tip);
    if (!m_engine.SaveProbe())
        TellSaveFailed(m_engine.RackFile(), errno);
}

void CProbeTipCalPage::OnInit() {
    const double factor = LengthFactor(m_engine);
    const int digits = m_engine.GetControl().displayDigits;
    const auto length = [factor, digits](Phrase caption, double& value) {
        return Field(std::move(caption), value).Scale(factor).Digits(digits);
    };
    SetLayout(Column{
        Row{
            Form{
                Choice(TextId::Probe, m_probe, [this] { return ProbeNames(); }),
                Choice(Id::Tip, m_tip,
                       [this] {
                           std::vector<std::string> names;
                           if (const CProbe* probe = SelectedProbe()) {
                               for (int n = 0; n < probe->GetSize(); ++n)
                                   names.push_back(probe->GetAt(n)->m_strName);
                           }
                           return names;
                       })
                    .OnChange([this] { OnTipChange(); }),
                length("X", m_position[0]),
                length("Y", m_position[1]),
                length("Z", m_position[2]),
                length(EngineText::Diameter, m_diameter),
            },
            Actions(kLeastTipTouches, [] { return true; }),
        },
        Form{
            Readout(Id::Count, [this] { return std::to_string(TouchCount()); }),
            Field(Id::BallDiameter, m_ballDiameter).Scale(factor).Digits(6),
            Choice(Id::Standard, m_standard, {EngineText::Circle, EngineText::Sphere}),
        },
    });
}

// The offset from the camera

CProbeOffsetCalPage::CProbeOffsetCalPage(CEngine& engine)
    : ProbeCalibrationPage{TextId::TipOffset, engine}, m_round{FindRoundSteps(engine)} {}

// Reads the rack on each call, so the readouts follow a new offset without a copy to refresh.
std::array<double, 3> CProbeOffsetCalPage::Offset() const {
    const CProbe* probe = SelectedProbe();
    const CTip* first = probe ? probe->GetAt(0) : nullptr;
    return first ? first->m_dOffset : std::array<double, 3>{};
}

void CProbeOffsetCalPage::OnStart() {
    // The offset is the probe's, and kept with its first tip.
    StartCollecting(0);
}

void CProbeOffsetCalPage::OnDone() {
    // With no round features the size is 0, so even index 0 is refused and the touches are dropped
    // uncomputed.
    if (m_video >= 0 && m_video < std::ssize(m_round.lines))
        m_engine.CalculateProbeOffset(m_round.lines[m_video]);
    EndCollecting();
}

void CProbeOffsetCalPage::OnStop() {
    // The touches are kept, unlike on the tip page: after 4 touches and Stop, the count still
    // enables Finish.
    m_engine.SetProbeCalType(0);
}

void CProbeOffsetCalPage::OnSave() {
    // Unfinished touches are discarded; what gets saved is the offset the rack already holds.
    EndCollecting();
    if (!m_engine.SaveProbe())
        TellSaveFailed(m_engine.RackFile(), errno);
}

void CProbeOffsetCalPage::OnInit() {
    const double factor = LengthFactor(m_engine);
    const int digits = m_engine.GetControl().displayDigits;
    const auto offset = [this, factor, digits](const char* caption, int axis) {
        return Readout(caption, [this, factor, digits, axis] {
            return FixedText(Offset()[axis] * factor, digits);
        });
    };
    // Names and lines come from the same `m_round`, so the choice in `m_video` also picks the line
    // for OnDone.
    SetLayout(Column{
        Row{
            Form{
                Choice(TextId::Probe, m_probe, [this] { return ProbeNames(); }),
                Choice(TextId::Video, m_video, m_round.names),
                offset("X", 0),
                offset("Y", 1),
                offset("Z", 2),
            },
            Actions(kLeastOffsetTouches, [this] { return !m_round.names.empty(); }),
        },
        Readout(Id::Count, [this] { return std::to_string(TouchCount()); }),
    });
}

}  // namespace kep
