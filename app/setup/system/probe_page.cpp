/*
 * Edits the probes and tips of a private copy of the engine's rack. The fields hold the values of
 * one tip, the one named by m_shownProbe and m_shownTip, while m_probe and m_tip follow the user's
 * choice in the lists. A change of choice first writes the fields back through KeepTip and then
 * refills them through ShowTipValues. The engine gets the edited rack from Store or Save.
 */
#include "app/setup/system/probe_page.h"

#include <algorithm>

#include "app/ui/dialogs/input_dialogs.h"
#include "app/ui/language/save_failure.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {

CSysProbePage::CSysProbePage(const SetupContext& context)
    : CSetupPage{TextId::Probe}, m_engine{context.engine} {
    const double factor = context.factor;
    // Reads the number of digits from the engine when called, so it isn't fixed at the value it
    // had when the page was built.
    const auto digits = [this] { return static_cast<double>(m_engine.GetControl().displayDigits); };
    const auto any = [this] { return m_rack.GetSize() > 0; };
    SetLayout(Row{
        Column{
            Choice(TextId::Probe, m_probe, [this] { return ProbeNames(); }).OnChange([this] {
                ShowProbe();
            }),
            List(Id::Tip, m_tip, [this] { return TipNames(); }).Lines(8).OnChange([this] {
                ShowTip();
            }),
        },
        Column{
            Form{
                Field("X", m_position[0]).Scale(factor).Digits(digits),
                Field("Y", m_position[1]).Scale(factor).Digits(digits),
                Field("Z", m_position[2]).Scale(factor).Digits(digits),
                Field(EngineText::Diameter, m_diameter).Scale(factor).Digits(digits),
            }
                .EnabledIf(any),
            Button(Id::AddTip, [this] { AddTip(); }).EnabledIf(any),
            Button(Id::RenameProbe, [this] { RenameProbe(); }).EnabledIf(any),
            Button(Id::RenameTip, [this] { RenameTip(); }).EnabledIf(any),
            Button(Id::DeleteTip, [this] { DeleteTip(); }).EnabledIf([this] {
                return TipNames().size() > 1;
            }),
            Button(TextId::Save, [this] { Save(); }).EnabledIf(any),
            Stretch(),
        },
    });
}

// Goes by m_shownProbe, since m_probe may already be the next choice while KeepTip still needs the
// old probe. The result can be null, which the callers test.
CProbe* CSysProbePage::Probe() {
    return m_rack.GetAt(m_shownProbe);
}

std::vector<std::string> CSysProbePage::ProbeNames() const {
    std::vector<std::string> names;
    for (int n = 0; n < m_rack.GetSize(); ++n)
        names.push_back(m_rack.GetAt(n)->GetName());
    return names;
}

std::vector<std::string> CSysProbePage::TipNames() const {
    std::vector<std::string> names;
    if (const CProbe* probe = m_rack.GetAt(m_shownProbe))
        for (int n = 0; n < probe->GetSize(); ++n)
            names.push_back(probe->GetAt(n)->m_strName);
    return names;
}

/// The diameter shown is the ball's, twice the radius with which the tip acts.
void CSysProbePage::KeepTip() {
    CProbe* probe = Probe();
    CTip* tip = probe ? probe->GetAt(m_shownTip) : nullptr;
    if (!tip)
        return;
    tip->m_dPosition = m_position;
    tip->m_dRadius = m_diameter / 2;
}

void CSysProbePage::ShowTip() {
    // m_tip is the new choice but m_shownTip still the old one, so the fields go to the tip they
    // came from.
    KeepTip();
    ShowTipValues();
}

// The probe's tip list is shown from its first tip.
void CSysProbePage::ShowProbe() {
    // Keeping the tip after m_shownProbe has moved would write the old probe's values into the new
    // probe.
    KeepTip();
    m_shownProbe = m_probe;
    m_tip = 0;
    ShowTipValues();
}

/// Takes nothing from the fields: they show the values of the tip chosen now.
void CSysProbePage::ShowTipValues() {
    const CProbe* probe = Probe();
    const int tips = probe ? probe->GetSize() : 0;
    // Brings the choice into range and makes it the tip shown: with 3 tips an index of 3 becomes
    // 2. The inner max keeps the upper bound at 0 for a probe without tips, as std::clamp needs
    // bounds in order.
    m_tip = m_shownTip = std::clamp(m_tip, 0, std::max(tips - 1, 0));
    const CTip* tip = probe ? probe->GetAt(m_tip) : nullptr;
    m_position = tip ? tip->m_dPosition : std::array<double, 3>{};
    m_diameter = tip ? tip->m_dRadius * 2 : 0;
}

void CSysProbePage::AddTip() {
    CInputDlg dialog{Id::AddTip};
    CProbe* probe = Probe();
    if (!probe || !dialog.DoModal())
        return;
    std::string name = Trim(dialog.m_text);
    if (name.empty())
        return;
    // ShowTipValues below refills the fields from the rack, so values typed but not yet kept would
    // be lost without this.
    KeepTip();
    CTip tip;
    tip.m_strName = std::move(name);
    probe->Add(std::move(tip));
    // The tip chosen stays chosen; the new one is last in the list.
    ShowTipValues();
}

// Renames in the page's copy, so the engine sees the new name only after Store or Save. The fields
// for the tip are not touched.
void CSysProbePage::RenameProbe() {
    CProbe* probe = Probe();
    if (!probe)
        return;
    CRenameDlg dialog;
    dialog.m_oldName = dialog.m_newName = probe->GetName();
    if (dialog.DoModal())
        probe->SetName(dialog.m_newName);
}

void CSysProbePage::RenameTip() {
    CProbe* probe = Probe();
    CTip* tip = probe ? probe->GetAt(m_shownTip) : nullptr;
    if (!tip)
        return;
    CRenameDlg dialog;
    dialog.m_oldName = dialog.m_newName = tip->m_strName;
    if (dialog.DoModal())
        tip->m_strName = dialog.m_newName;
}

/// A probe keeps at least one tip.
void CSysProbePage::DeleteTip() {
    CProbe* probe = Probe();
    if (!probe || probe->GetSize() < 2)
        return;
    // The fields are not kept first, because they belong to the tip that goes. Its index then
    // means the tip that followed; if the last of 3 was deleted, ShowTipValues moves index 2 back
    // to 1.
    probe->Delete(m_shownTip);
    m_tip = m_shownTip;
    ShowTipValues();
}

void CSysProbePage::Save() {
    KeepTip();
    // SaveProbe works on the engine's own rack, so that rack must be replaced first. It therefore
    // keeps the edits even when writing the file fails.
    m_engine.GetProbeRack() = m_rack;
    if (!m_engine.SaveProbe())
        TellSaveFailed(m_engine.RackFile(), errno);
}

void CSysProbePage::Load(const SetupContext& context) {
    m_rack = context.engine.GetProbeRack();
    m_probe = m_shownProbe = 0;
    m_tip = 0;
    // KeepTip must not run here: the fields still hold values from before the rack was replaced.
    ShowTipValues();
}

void CSysProbePage::Store(SetupContext& context) const {
    // Store is const, so it does the work of KeepTip on a copy of the rack and leaves the page's
    // own as it is.
    CRack rack = m_rack;
    if (CProbe* probe = rack.GetAt(m_shownProbe))
        if (CTip* tip = probe->GetAt(m_shownTip)) {
            tip->m_dPosition = m_position;
            tip->m_dRadius = m_diameter / 2;
        }
    context.engine.GetProbeRack() = rack;
}

}  // namespace kep
