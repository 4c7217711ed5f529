/*
 * Cuts a picture pattern out of the camera's view at teach time and searches for it later. A load
 * step marks its record with KindBit::Pattern and holds a feature image index; a match step
 * reaches that record through its picked names and reads the index there. Teaching and running a
 * match both go through Calculation, which takes pattern and region from FindSearch, drives the
 * engine's match calls and writes the place found into the record. The search calls count rows
 * from the bottom, tools and edge points from the top, so y is flipped in between.
 */
#include "engine/steps/imaging/pattern_features.h"

#include <cmath>

#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/images/feature_image.h"
#include "engine/core/message_box.h"
#include "engine/engine.h"
#include "engine/features/outline/figures.h"
#include "engine/steps/imaging/reading_features.h"
#include "engine/tools/finders/edge_struct.h"
#include "engine/tools/finders/tool.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_image.h"

namespace kep {
namespace {

/// The turns that FB Pattern Match tries: every 5 degrees from 0 to 90.
constexpr double kAngleStep = 5.0;
constexpr double kAngleFrom = 0.0;
constexpr double kAngleTo = 90.0;

// With a camera the size is that of its picture, otherwise that of the analysis image, so a search
// also has a region and a height to flip rows by when no camera is connected.
Size PictureSize(CEngine& engine) {
    if (const CVision* camera = engine.Vision())
        return camera->GetImageSize();
    return engine.GetAnalysisImage().GetImage().GetSize();
}

/// The area that a tool record covers, in image pixels with rows from the top.
Rect ToolArea(const CTool& tool) {
    const int x = static_cast<int>(tool.m_dCenterX);
    const int y = static_cast<int>(tool.m_dCenterY);
    return Rect::Around({x, y}, tool.m_wSizeX, tool.m_wSizeY);
}

/// The tool record of an area-tool step; null when there is none.
const CTool* ToolOf(CEngine& engine, const CItem* step) {
    if (!step || step->m_dwTool == 0)
        return nullptr;
    return engine.GetTool(step->m_dwTool);
}

std::string PatternString(const CFeature& feature, const CItem& item, const CEngine& engine) {
    if (!engine.GetControl().lineDetail)
        return feature.GetItemName();
    return feature.GetString(CFeature::kWithoutName, feature.GetItemName(), "", item);
}

}  // namespace

CPatternLoadFeature::CPatternLoadFeature(CEngine& engine)
    : CFunctionFeature{engine,
                       StepKind::PatternLoad,
                       {.slot = NameSlot::PatternLoad,
                        .picks = PickRule{" (= 0, 1", {KindBit::AreaTool}, 0, 1}}} {}

std::string CPatternLoadFeature::GetString(int, const CItem& item) const {
    return PatternString(*this, item, Engine());
}

std::vector<std::string> CPatternLoadFeature::Describe(const CItem& item) const {
    return {GetItemName(), PatternStep{item}.File()};
}

// The mark is what Teach and FindSearch of the match steps tell a pattern from an area tool by.
bool CPatternLoadFeature::Prepare(CItem& item, Origin) {
    item.Set(KindBit::Pattern);
    return true;
}

void CPatternLoadFeature::OnAdded(CItem& item) {
    Calculation(item, true);
}

// Without a picked tool the pattern comes from the step's file; with one it is captured from the
// picture and then written to that file. Pattern() hands over a reference into the record, so the
// engine can put the image's index there, and the lines below look the image up by it.
bool CPatternLoadFeature::Calculation(CItem& item, bool showMessages) {
    CEngine& engine = Engine();
    PatternStep step{item};
    if (item.m_arrName.empty())
        return engine.LoadPattern(step.Pattern(), step.File());
    const CTool* tool = ToolOf(engine, engine.GetItem(item.m_arrName[0]));
    if (!tool || !engine.CapturePattern(step.Pattern(), ToolArea(*tool)))
        return false;
    // The matches search the next part's picture by the pattern's edges: a flat one could only
    // be found by chance, a faint one is lost in that picture's noise, and one straight edge is
    // alike all along itself.
    if (const CFImage* image = engine.GetFeatureImage(step.Pattern()); showMessages && image) {
        using Use = CAnalysisVision::PatternUse;
        // A poor pattern only brings a message: the step is still saved and accepted, and the
        // choice is left to the operator.
        switch (CAnalysisVision::FBPMatchingJudge(image->picture)) {
        case Use::Usable: break;
        case Use::NoEdges: EngineMessageBox("The pattern has no edges to be found by"); break;
        case Use::TooFaint:
            EngineMessageBox("The pattern is too faint to be found in the camera's noise");
            break;
        case Use::OneWay:
            EngineMessageBox(
                "The pattern's edges all run one way, so it cannot be placed along them");
            break;
        }
    }
    // A run loads the pattern from its file: without the file the step cannot be run.
    if (!engine.SavePattern(step.Pattern(), step.File())) {
        if (showMessages)
            EngineMessageBox("Fail to save Image");
        return false;
    }
    return true;
}

bool CPatternLoadFeature::Run(CItem& item, RUN_STRUCT&) {
    ClearPause();
    PatternStep step{item};
    return Engine().LoadPattern(step.Pattern(), step.File());
}

CPatternMatchFeature::CPatternMatchFeature(CEngine& engine, bool turning)
    : CFunctionFeature{engine,
                       turning ? StepKind::FbPatternMatch : StepKind::PatternMatch,
                       {.slot = NameSlot::PatternMatch,
                        .picks = PickRule{" (= 1, 2", {KindBit::Pattern, KindBit::AreaTool}, 0, 2},
                        .hasSetup = !turning}},
      m_turning{turning} {}

std::string CPatternMatchFeature::GetString(int, const CItem& item) const {
    return PatternString(*this, item, Engine());
}

std::vector<std::string> CPatternMatchFeature::Describe(const CItem& item) const {
    return {GetItemName(), PatternStep{item}.File()};
}

// Called again after each pick, it sets what may be picked next. Pattern and area tool may come in
// either order, and a second pick ends the adding. Finishing is allowed after a pattern alone,
// which searches the whole picture, but not after a tool alone, which leaves nothing to search
// for.
TeachResult CPatternMatchFeature::Teach(StepKind, int) {
    CEngine& engine = Engine();
    engine.ClearMaskArray();
    const int picked = engine.GetNameArraySize();
    bool add = true;
    bool finish = true;
    if (picked == 0) {
        engine.AddTeachMask(KindBit::Pattern);
        engine.AddTeachMask(KindBit::AreaTool);
        finish = !m_turning;  // FB Pattern Match has no file of its own
    } else if (picked == 1) {
        const CItem* first = engine.GetItem(engine.GetPickedNames().front());
        const bool pattern = first && first->Has(KindBit::Pattern);
        engine.AddTeachMask(pattern ? KindBit::AreaTool : KindBit::Pattern);
        finish = pattern;
    } else {
        add = false;
    }
    engine.EnableAddTeachItem(add);
    engine.EnableFinishTeach(finish);
    ShowTeachPrompt(Picks().hint, TeachCount::Picks);
    return TeachResult::Continuing;
}

// The match leaves a point for later steps to measure to. A step of Origin::Given is not searched
// for, here or in Complete. The search's result is not passed on, so a step whose pattern is not
// found is still added, marked invalid.
bool CPatternMatchFeature::Prepare(CItem& item, Origin origin) {
    item.Set(KindBit::Point);
    if (m_turning && origin != Origin::Given)
        Calculation(item, true);  // the operator sees the tool move onto what was found
    return true;
}

// The plain match searches at this stage rather than in Prepare; the turning one has already done
// so there.
bool CPatternMatchFeature::Complete(CItem& item, Origin origin) {
    if (!m_turning && origin != Origin::Given)
        Calculation(item, true);
    return true;
}

// Works out what to search for and where, or gives nothing when a part of that is missing. The
// pattern pointer refers to the picture inside the engine's feature image, which the engine keeps,
// so the result is for use at once and not for storing.
std::optional<CPatternMatchFeature::Search> CPatternMatchFeature::FindSearch(CItem& item) {
    CEngine& engine = Engine();
    const Size size = PictureSize(engine);
    // The whole picture, unless a tool narrows it below. Top is the height and bottom is 0,
    // because rows count from the bottom here.
    Search search{.region = {0, size.height, size.width, 0}};
    std::uint16_t index = 0;
    if (item.m_arrName.empty()) {
        if (m_turning)
            return std::nullopt;
        // With nothing picked, the plain match owns its pattern and reads it from the file again
        // at each search.
        PatternStep step{item};
        if (!engine.LoadPattern(step.Pattern(), step.File()))
            return std::nullopt;
        index = step.Pattern();
    } else {
        const CItem* first = engine.GetItem(item.m_arrName[0]);
        const CItem* pattern = first;
        if (item.m_arrName.size() >= 2) {
            const CItem* second = engine.GetItem(item.m_arrName[1]);
            // The names stand in the order of picking, so the mark on the first decides which of
            // the two is the pattern and which the tool.
            const bool firstIsPattern = first && first->Has(KindBit::Pattern);
            pattern = firstIsPattern ? first : second;
            const CTool* tool = ToolOf(engine, firstIsPattern ? second : first);
            if (!tool)
                return std::nullopt;
            search.region = ReadingRegion(*tool, size.height);
        }
        // Index 0 means that no image has been given to the pattern yet.
        if (!pattern || pattern->m_wImage == 0)
            return std::nullopt;
        index = pattern->m_wImage;
    }
    const CFImage* image = engine.GetFeatureImage(index);
    if (!image || image->picture.IsEmpty())
        return std::nullopt;
    search.pattern = &image->picture;
    return search;
}

bool CPatternMatchFeature::Calculation(CItem& item, bool) {
    CEngine& engine = Engine();
    const std::optional<Search> search = FindSearch(item);
    if (!search) {
        // Marking the item invalid keeps the place found by an earlier search from passing for a
        // new one.
        item.SetValid(false);
        return false;
    }
    engine.IPCaptureImage();
    engine.IPSetROI(search->region);
    if (m_turning)
        engine.IPFBPMatchSetAngle(kAngleStep, kAngleFrom, kAngleTo);
    double x = 0, y = 0, angle = 0;
    // The chain stops at the first call that fails, and x and y count only when all four succeed.
    // The close below is reached either way, and the angle is asked for before it.
    const bool found = engine.IPFBPMatchInit(0) && engine.IPFBPMatchSetPattern(*search->pattern) &&
                       engine.IPFBPMatchProcess(0) && engine.IPFBPMatchGetCoordinate(x, y);
    if (found && m_turning)
        engine.IPFBPMatchGetOrientation(angle);
    engine.IPFBPMatchClose();
    item.SetValid(found);
    if (!found)
        return false;

    // The search gives y from the bottom. In a picture 480 rows high, y = 100 is row 380 from the
    // top: Pattern Match stores 100, FB Pattern Match stores 380, and the tool and the machine
    // point use 380 for both.
    const int height = PictureSize(engine).height;
    const double fromTop = height - y;
    PatternStep step{item};
    step.SetFound(x, m_turning ? fromTop : y);
    if (m_turning) {
        step.SetFoundAngle(angle);
        engine.MoveTool({static_cast<int>(x), static_cast<int>(fromTop)});
    }
    // What a following step measures to: the machine position of the place found.
    const EdgeStruct machine = engine.ConvertEdgePoint({x, fromTop});
    item.m_dPoint = {machine.x, machine.y, 0.0, 0.0};
    return true;
}

bool CPatternMatchFeature::Run(CItem& item, RUN_STRUCT&) {
    ClearPause();
    return Calculation(item, true);
}

// Outside a run the ids are looked up afresh from the picked names, and the list is emptied first
// so that it does not grow with each drawing. In a run the ids already there are used.
void CPatternMatchFeature::Draw(CItem& item) {
    CEngine& engine = Engine();
    if (!engine.IfUpdateGraphics())
        return;
    if (engine.GetMode() != WorkMode::Run) {
        item.m_Draw.m_arrId.clear();
        for (const std::string& name : item.m_arrName)
            item.m_Draw.m_arrId.push_back(engine.FindItem(name));
    }
    DrawPoint(item);
}

}  // namespace kep
