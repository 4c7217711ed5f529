/*
 * Turns the blobs left in the engine's shared analysis image into count records that outlast that
 * analysis. A taught step copies the selected lines in Prepare, then Complete runs it once and
 * gives it its source's position. Run takes the number of objects and the verdict from the source
 * item, but positions and sizes from the analysis, so it has to come after the source's analysis
 * and before another one replaces it. The step's own found count is the running total of its
 * group.
 */
#include "engine/measure/counting/add_count_feature.h"

#include "engine/core/records/point_objects.h"
#include "engine/core/run_struct.h"
#include "engine/engine.h"
#include "engine/measure/counting/blob_picture.h"
#include "engine/measure/counting/count_steps.h"
#include "support/analysis/analysis_vision.h"
#include "support/picture/dib_image.h"

#include <fmt/format.h>

#include <memory>

namespace kep {

CAddCountFeature::CAddCountFeature(CEngine& engine)
    : CFunctionFeature{engine,
                       StepKind::AddCount,
                       {.slot = NameSlot::CountSum,
                        .inserted = false,
                        .picks = PickRule{" (= 1", {KindBit::Count}, 1, 1}}} {}

bool CAddCountFeature::Prepare(CItem& item, Origin origin) {
    // A given step needs no selection: it is marked as an enabled, taught point, and the engine's
    // selection stays as it was.
    if (origin == Origin::Given) {
        item.m_wNameIndex = NameSlot::None;  // Named by whoever made it, not as a taught sum.
        SetSysFlag(item);
        item.Set(ItemFlag::Enabled);
        item.Set(ItemFlag::Taught);
        item.Set(KindBit::Point);
        return true;
    }
    const auto lines = Engine().GetSelectedLines();
    // The selected lines are copied before the selection is cleared, as the step keeps them as its
    // own references.
    item.m_arrLine.assign(lines.begin(), lines.end());
    Engine().ClearSelection();
    CountingStep{item}.SetFound(0);
    item.Set(KindBit::Count);
    return true;
}

bool CAddCountFeature::Complete(CItem& item, Origin origin) {
    // Steps of any other origin collect nothing here; their objects join the group when Run is
    // called.
    if (origin != Origin::Taught)
        return true;
    RUN_STRUCT unused;
    Run(item, unused);
    // Without a source the step keeps the position it had, and completing still succeeds.
    if (const CItem* source = Engine().GetItem(AddCountStep{item}.Source())) {
        CDPoint point;
        point.GetPoint(*source);
        point.SetPoint(item);
    }
    return true;
}

bool CAddCountFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    AddCountStep step{item};
    bool added = true;
    if (const CItem* source = engine.GetItem(step.Source())) {
        const CAnalysisVision& analysis = engine.GetAnalysisImage().GetAnalysis();
        // The source's verdict travels with each object as its number: 1 from a failed step, 0
        // from one that passed.
        const bool failed = !CountingStep{*source}.Passed();
        const int found = CountingStep{*source}.Found();
        // Objects the analysis no longer holds have no place or size: none is made up.
        added = HoldsObjects(analysis, found);
        for (int i = 0; added && i < found; ++i) {
            auto object = std::make_unique<CPosObj>();
            const CDPoint at = ObjectPosition(engine, analysis, i);
            object->m_nNumber = failed;
            object->x = static_cast<float>(at.x);
            object->y = static_cast<float>(at.y);
            object->m_fSizeX = static_cast<float>(analysis.BlobAnalysisObjectXAxisProjection(i));
            object->m_fSizeY = static_cast<float>(analysis.BlobAnalysisObjectYAxisProjection(i));
            object->m_fArea = static_cast<float>(analysis.BlobAnalysisObjectArea(i));
            // The group takes ownership of the record, so the object must not be used after this
            // call.
            engine.AddCount(step.Group(), std::move(object));
        }
    }
    // This is the whole group, not just this run's share: a group of 7 that gains 3 objects gives
    // 10. It is also updated when the source is gone or its objects could not be read.
    step.SetFound(engine.GetCountTotal(step.Group()));
    item.Set(KindBit::Count);
    return added;
}

std::string CAddCountFeature::GetString(int, const CItem& item) const {
    return fmt::format("{} ({})", GetItemName(), AddCountStep{item}.Source());
}

std::vector<std::string> CAddCountFeature::Describe(const CItem& item) const {
    return {GetItemName(),
            fmt::format("COUNT = {}", Engine().GetCountTotal(AddCountStep{item}.Group()))};
}

}  // namespace kep
