// An image tool that measures with an edge finder. Taking the frame, handing the record to the
// finder and showing the outcome are done here; the kind supplies the search in between.
#pragma once

#include "devbase/vision/vision.h"
#include "engine/engine.h"
#include "engine/tools/base/image_tool.h"

namespace kep {

/// `Base` is `CImageToolFeature`, `CRoundToolBase` or `CTargetToolBase`.
template <class Finder, class Base = CImageToolFeature>
class CFinderTool : public Base {
public:
    CFinderTool(CEngine& engine, const ToolTraits& traits)
        : Base{engine, traits}, m_finder{engine.GetFinderSource()} {}

    bool Process() override {
        this->BeginSearch();
        LoadFinder();
        const bool found = Search();
        m_finder.ClearTool();
        this->EndSearch(found);
        return found;
    }

    bool Teach() override {
        this->InitImage();
        this->Camera().SetROI(this->SearchRegion());
        this->Camera().Snap();
        this->ClearEdge();
        LoadFinder();
        const bool taught = Learn(this->m_engine.GetTeachSelection());
        if (taught)
            this->m_DrawTool = this->m_Tool = m_finder.GetTool();
        m_finder.ClearTool();
        this->Camera().Grab();
        this->Show();
        return taught;
    }

protected:
    /// The share of the points through which outlier removal makes its first fit.
    static constexpr double kOutlierSampling = 0.5;

    /// The frame is taken and the finder loaded. Leaves what is found in the record, usually by
    /// `TakeResult`; false when that is no measurement.
    virtual bool Search() = 0;

    /// Has the loaded finder adapt its own record to the frame.
    virtual bool Learn([[maybe_unused]] const TeachSwitches& switches) {
        if constexpr (requires { m_finder.Teach(switches); })
            m_finder.Teach(switches);
        return true;
    }

    /// Updates the finder with the current record and the shape of the pixels.
    void LoadFinder() {
        m_finder.SetTool(this->m_Tool);
        m_finder.SetRatio(this->Ratio());
    }

    Finder m_finder;
};

}  // namespace kep
