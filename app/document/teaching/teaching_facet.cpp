#include "app/document/teaching/teaching_facet.h"

#include "app/document/document.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"

namespace kep {

void TeachingFacet::AddStepToTeach(int line) {
    CEngine& engine = Engine();
    if (!engine.CanAddTeachItem())
        return;
    const CItem* item = engine.GetItem(line < 0 ? engine.GetItemLine() : line);
    if (!item)
        return;
    if (engine.AddActiveToTeach(std::string{item->m_strName}))
        Doc().UpdateAllViews(Hint::Everything);
}

}  // namespace kep
