// What the tolerance pages of measurement steps share: the step they edit, its verdict's output
// routes, the print choice, the datum frame and the step's name.
#pragma once

#include <string>
#include <vector>

#include "app/ui/dialogs/meas_sheet.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/records/item.h"

namespace kep {

class CEngine;
class CFeature;

class TolerancePage : public ResultPage {
public:
    /// Takes the routes and pause-on-fail from the first result, and the frame from its name.
    TolerancePage(CEngine& engine, CFeature& feature, CItem& item);

    /// Sends each output result along the routes switched on.
    void Send() override;
    /// Prints a line for each output result.
    void Print() override;

    /// The first index among the frames whose name the step names; the machine frame otherwise.
    static int FrameIndexOf(CEngine& engine, const std::string& frameName);

protected:
    /// The frames valid before the step.
    std::vector<std::string> FrameNames() const;
    /// The frame's name, or "MCS" when no frame has the index.
    std::string NameOfFrame(int index) const;
    /// Within the frames on offer.
    void ClampFrame();

    /// Print choice and route boxes; pause-on-fail where the machine pauses on its own.
    Item OutputGroup();
    /// What OK writes into every result of the step beside its row: routes, pause-on-fail and
    /// the print choice, and the step's units.
    void StoreOutputs(CResult& result) const;
    /// The routes and pause-on-fail alone, which an apply writes too.
    void StoreRoutes(CResult& result) const;
    /// Recalculates the step after an apply.
    void Recalculate();

    CEngine& m_engine;
    CFeature& m_feature;
    CItem& m_item;

    std::string m_name;
    int m_mode = 0;   ///< 0 none, 1 toleranced
    int m_print = 0;  ///< the print condition
    int m_frame = -1;
    bool m_pause = false;
    bool m_dataFile = false;
    bool m_spc = false;
    bool m_dde = false;
    bool m_spare = false;
    bool m_clipboard = false;
    bool m_comport = false;
};

/// Runs the page alone in a measurement sheet and, after OK, its write-back.
template <class Page>
bool RunTolerancePage(CEngine& engine, CFeature& feature, CItem& item) {
    Page page{engine, feature, item};
    CMeasSheet sheet{feature.GetItemName(), page};
    if (!sheet.DoModal())
        return false;
    page.WriteBack();
    return true;
}

}  // namespace kep
