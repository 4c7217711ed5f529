// A workstation that measures on a stored picture of what its camera sees, as an operator does
// with a picture opened from a file.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/toolkinds/steps/tool_feature.h"
#include "support/picture/dib_image.h"
#include "support/picture/lead_vision.h"
#include "tests/kit/engine/workstation.h"

namespace kep {

/// Saves the camera's picture of the part, empties the stage and opens the picture in the still
/// camera, which then keeps it in `still`.
inline void LookAtStoredPicture(Workstation& ws, CDibImage& still) {
    const auto file = ws.installation / "part.bmp";
    CVision& camera = *ws.engine.Vision();
    camera.Snap();
    CLeadImage picture;
    if (!picture.Create(camera.GetImageSize(), 24) ||
        !camera.FillBitmap(picture.AccessBitmap(), Rect::Of(picture.GetSize()), 24) ||
        !picture.Save(file))
        throw std::runtime_error{"The picture was not saved"};
    ws.Place(Part{});

    ws.engine.AssignVision(CameraSlot::Still, std::make_unique<CLeadVision>(still));
    if (!ws.engine.ChangeVision(CameraSlot::Still) || !ws.engine.Vision()->OpenFile(file))
        throw std::runtime_error{"The picture did not open"};
}

/// Teaches a Circle from one hit of the circle tool as it lies, and returns its name.
inline std::string TeachCircleFromTool(Workstation& ws) {
    ws.engine.ClearNameArray();
    ws.engine.SetMode(WorkMode::Teach);
    ws.engine.Teach(StepKind::Circle);
    ws.engine.Edit(StepKind::Tool, CToolFeature::kMeasure);
    if (ws.engine.GetMode() == WorkMode::Teach)
        ws.engine.TeachDone();
    const CItem* circle = ws.engine.GetItem(ws.engine.GetActiveLine());
    if (!circle || circle->m_wKind != StepKind::Circle)
        throw std::runtime_error{"No circle was taught"};
    return circle->m_strName;
}

}  // namespace kep
