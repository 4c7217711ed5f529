// The first page of a measurement's sheet, on which the operator sets its tolerances. What every
// such page shares: the step's name, its datum frame, the print choice, the output routes and
// pause-on-fail, and how they are written into each result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/measpages/ke_property_page.h"
#include "app/stepdialogs/frame_choice.h"
#include "engine/core/records/result.h"
#include "engine/core/records/step_view.h"

namespace kep {

class CEngine;
struct CResult;

/// The settings of a measurement that its pages choose from lists, kept as the list's index.
class MeasurementChoices : public StepView {
public:
    using StepView::StepView;

    /// What is measured, or a flatness's method.
    int Measure() const { return State(kMeasureState); }
    void SetMeasure(int choice) { SetState(kMeasureState, choice); }
    /// The type of distance, fit or statistic.
    int Type() const { return State(kTypeState); }
    void SetType(int choice) { SetState(kTypeState, choice); }
    /// Which types of distance the step's sources allow.
    int TypeList() const { return State(kTypeListState); }

    /// Of the curve family: the lead index, in parameter word 4.
    int Leads() const { return Item().m_wLight1[kLeadWord]; }
    void SetLeads(int leads) { Edit().m_wLight1[kLeadWord] = static_cast<std::uint16_t>(leads); }
    /// Of a custom measurement: whether measure `measure` takes parameter `n` (0 or 1). The low
    /// bytes of parameter word 4 and of the next word say it, one bit a measure.
    bool TakesParameter(int n, int measure) const {
        return (Item().m_wLight1.at(static_cast<std::size_t>(n)) & 0xFF & (1 << measure)) != 0;
    }

private:
    static constexpr int kMeasureState = 0;
    static constexpr int kTypeState = 1;
    static constexpr int kTypeListState = 2;
    static constexpr std::size_t kLeadWord = 0;
};

/// How a result judged against a zone is typed under a tolerance mode. A mode judges it as the zone
/// it is, but a result that already has a judged type keeps it, so that an input judged by plus
/// and minus stays so; no mode leaves it unjudged.
ResultType ZoneType(int mode, ResultType current);

/// EditMeasurement gives the page the engine, the step, the name, the frame and the first
/// result's outputs before Load, and after OK renames the step and sets its frame itself.
class CTolerancePage : public CKEPropertyPage {
public:
    using CKEPropertyPage::CKEPropertyPage;

    /// The step's settings and the rows of its results into the page's members.
    virtual void Load() = 0;
    /// The page's settings back into the step: its states, flags and lights.
    virtual void StoreSettings() = 0;
    /// Row `index` back into result `index`; called for every result, in order.
    virtual void StoreRow(int index) = 0;
    /// Whether the page offers a frame, so that the step's frame name follows m_frameIndex.
    virtual bool EditsFrame() const { return false; }

    /// The step's name as typed. Filled with the current name before Load.
    std::string m_name;
    /// Among the engine's frames, 0 being the machine's. Filled from the step before Load.
    int m_frameIndex = 0;
    /// The first result's pause-on-fail switch, filled before Load.
    bool m_pauseOnFail = false;

protected:
    /// The frames valid before the step, by number.
    std::vector<std::string> FrameNames() const;
    /// A frame beyond those on offer becomes the last of them.
    void ClampFrame();

    /// The print choice, the route boxes, and pause-on-fail where the machine pauses on its own
    /// and the page offers it.
    Item OutputGroup(bool offersPause = true);
    /// What OK writes into every result beside its row: the print choice, the step's units, the
    /// routes and pause-on-fail.
    void StoreOutputs(CResult& result) const;
    /// The routes and pause-on-fail alone, which an apply writes too.
    void StoreRoutes(CResult& result) const;
    /// What OK stores in every step: the unit it was set up in, the print choice and the
    /// tolerance mode.
    void StoreStepChoices();
    /// Recomputes the step with what has been applied.
    void Recalculate();

    CEngine& Engine() const { return *m_engine; }
    CFeature& Feature() const { return *m_feature; }
    CItem& Step() const { return *m_item; }

    int m_print = 0;  ///< the print condition
    int m_mode = 0;   ///< the tolerance mode: 0 none
};

}  // namespace kep
