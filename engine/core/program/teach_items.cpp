// How finished items enter the program, and how those of a step that is given up leave it.
#include <utility>

#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/message_box.h"
#include "engine/core/program/teach_facet.h"
#include "engine/core/records/item.h"
#include "engine/core/records/item_array.h"
#include "engine/engine.h"
#include "engine/geometry/frame.h"
#include "engine/geometry/point.h"
#include "engine/tools/finders/tool_array.h"
#include "platform/drawing/rect.h"

namespace kep {
namespace {

bool IsBlank(const CEngine& engine) {
    return engine.GetProgramItems().GetCount() == 0 && engine.GetTeachTotal() == 0;
}

/// Some steps keep numbers there that the operator typed, and that no frame applies to: Set
/// Motion its accelerations, a Prompt the machine position that it sends the stage to.
bool KeepsScaleAsTyped(const CItem& item) {
    return item.m_wKind == StepKind::SetMotion || item.m_wKind == StepKind::Prompt ||
           item.m_wKind == StepKind::DefineFeature || item.m_wKind == StepKind::UserFeature ||
           item.m_wKind == StepKind::TranslateFrame ||
           // Their scale values are settings and statistics, not positions.
           item.m_wKind == StepKind::MeasureDetecting ||
           item.m_wKind == StepKind::MeasureStatistics ||
           (item.m_wKind == StepKind::Point && item.m_strRefName.empty());
}

/// A program is anchored where the stage stands when its first item is taught. That item was made
/// before there was a frame to put its stage position in.
void EnsureBaseFrame(CEngine& engine, CItem& item) {
    if (engine.GetFrameTotal() > 0)
        return;
    engine.SetImageSize(engine.GetCameraImageSize());

    CFrame base;
    base.name = kBaseFrameName;
    engine.GetFlyPos(base.origin);
    engine.AddFrame(std::move(base));
    if (KeepsScaleAsTyped(item))
        return;

    CDPoint position;
    position.GetScale(item);
    engine.GetFrame(kNoLine, position);
    position.SetScale(item);
}

void ListFeatureResult(CEngine& engine, int line) {
    if (CResult result;
        engine.GetControl().addFeatureResults && engine.GetFeatureResult(line, result))
        engine.AddFeatureResult(std::move(result));
}

}  // namespace

int TeachFacet::AddItem(CItem item) {
    CEngine& engine = Engine();
    item.SetValid(true);
    // The hits that a first step is built on may already wait in the teach items, anchored in
    // the frame they made: that step still creates the program, but clears nothing.
    if (IsBlank(engine)) {
        engine.ClearFrame();
        engine.ClearImageArray();
    }
    if (engine.GetProgramItems().GetCount() == 0)
        engine.StampCreationTime();
    else
        engine.StampModificationTime();
    EnsureBaseFrame(engine, item);

    const StepCategory category = CategoryOf(item.m_wKind);
    CItemArray& items = engine.GetProgramItems();
    const bool inserted = items.IfEditLine();
    const int line = items.AddItem(std::move(item));
    if (line == kNoLine)
        return kNoLine;

    // A frame step still needs the edit line, to put its frame into the chain.
    if (category != StepCategory::Frame)
        engine.SetEditLine(kNoLine);
    if (inserted) {
        engine.RescanFrameLine(line);
        engine.UpdateFrame();
    } else {
        ListFeatureResult(engine, line);
    }
    engine.SetActiveLine(line);
    engine.FindPosMinMax(*items.GetItem(line));
    if (category == StepCategory::Measurement)
        engine.SaveItem(line);
    return line;
}

int TeachFacet::AddTeachItem(CItem item) {
    if (IsBlank(Engine()))
        Engine().ClearFrame();
    EnsureBaseFrame(Engine(), item);
    return Engine().GetTeachItems().AddItem(std::move(item));
}

bool TeachFacet::CopyItem(int from, int to, std::string name) {
    CEngine& engine = Engine();
    const CItem* source = engine.GetItem(from);
    CItemArray& items = engine.GetProgramItems();
    if (!source || !source->m_arrName.empty() || to < 0 || to > items.GetCount())
        return false;
    if (name.empty() || items.IfItemExist(name)) {
        EngineMessageBox(GetTextEntry(name.empty() ? EngineText::NoName : EngineText::NameExists));
        return false;
    }

    CItem copy;
    copy.CopyFrom(*source);
    copy.m_strName = std::move(name);
    // Steps without a tool may hold a 1 here, but it is also the number of a program's first tool.
    const CTool* tool = engine.GetTool(source->m_dwTool);
    if (source->m_dwTool > 1 || (tool && source->Has(KindBit::ImageTool))) {
        if (!tool)
            return false;
        copy.m_dwTool = engine.GetToolNumber();
        engine.GetProgramTools().SetAt(copy.m_dwTool, *tool).m_dwNumber = copy.m_dwTool;
    }
    items.InsertItem(to, std::move(copy));
    engine.RescanFrameLine(to);
    return true;
}

void TeachFacet::ClearItem(const CItem& item) {
    for (const std::string& name : item.m_arrName) {
        if (is_internal_item(name) && DeleteTeachItem(name))
            Engine().AdjustTeachNameCount();
    }
}

bool TeachFacet::DeleteTeachItem(std::string_view name) {
    if (!is_internal_item(name))
        return true;
    const CItem* item = Engine().GetTeachItem(name);
    if (!item)
        return false;
    Engine().DeleteTool(*item);
    Engine().GetTeachItems().DeleteItem(name);
    return true;
}

}  // namespace kep
