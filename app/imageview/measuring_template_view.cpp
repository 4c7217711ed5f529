// The measuring template over the picture: the view keeps it in step with the zoom, the lens and
// the unit, drags its handles, and files what it measures as a result.

#include "app/document/document.h"
#include "app/imageview/image_view.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

/// The ratio has no unit: the result list shows it as it stands.
constexpr ResultUnit kNoUnit{4};

}  // namespace

bool CImageView::ShowsTemplate() const {
    const CSystemSettings& settings = App().Settings();
    return settings.vision.measureTemplate != 0 &&
           (m_document.GetImageMode() == ImageMode::None || settings.videoOverlayInUse);
}

// The drawing through the hooks leaves the scaling at 1; the hit tests need it at the zoom again.
void CImageView::SetUpTemplate() {
    const CSystemSettings& settings = App().Settings();
    const CONTROL_STRUCT& control = App().Engine().GetControl();
    const Point corner = m_layout.offset - GetViewOrigin();
    m_template.SetType(settings.vision.measureTemplate);
    m_template.SetPixelSize(control.pixelX, control.pixelY);
    m_template.SetScaling(m_layout.zoom, corner.x, corner.y);
    m_template.SetSize(App().Camera().GetImageSize());
    m_template.SetUnit(control.unitFactor, control.resultDigits);
}

void CImageView::DrawMeasuringTemplate(int what) {
    if (App().Settings().vision.measureTemplate == 0)
        return;
    SetUpTemplate();
    m_template.Draw(what);
    SetUpTemplate();
}

// With the overlay the template goes onto the live picture's surface itself.
void CImageView::DrawTemplateOverlay(Canvas& canvas) {
    if (!ShowsTemplate() || !App().Settings().videoOverlayInUse || !App().Settings().IsLiveSource())
        return;
    SetUpTemplate();
    m_template.Draw(canvas);
}

// The values are in the shown unit; a length is filed in inches, as every result keeps it.
void CImageView::OnAddTemplateResult() {
    const int form = App().Settings().vision.measureTemplate;
    if (form == 0)
        return;
    CResult result;
    const double value = m_template.GetValue(2);
    if (form == CMeasTemplate::kBox) {
        result.m_strName = "Box";
        result.m_strTitle = "Ratio";
        result.m_wUnit = kNoUnit;
        result.m_dActual = value;
    } else {
        result.m_strName = "Template";
        result.m_strTitle = "L";
        result.m_wUnit = ResultUnit::Length;
        result.m_dActual = value / App().Engine().GetControl().unitFactor;
    }
    App().Engine().AddResult(std::move(result));
    m_document.UpdateAllViews(Hint::ToolTested);
}

}  // namespace kep
