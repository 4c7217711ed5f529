#include "app/graphics/render_panel.h"

#include <QSlider>

#include "app/document/document.h"
#include "app/graphics/part_view.h"
#include "app/shell/system_settings.h"

namespace kep {
namespace {

constexpr int kReverseHeights = 0x10;
constexpr int kColorMap = 0x20;
constexpr int kMostScaling = 10;

}  // namespace

CPanel3DRender::CPanel3DRender(CKEDoc& document) : m_document{document} {
    WindowSettings& windows = m_document.Settings().windows;
    const auto angle = [this, &windows](const char* name, int axis) {
        return Field(name, windows.renderAngle[axis])
            .Spin(0, 360)
            .Wraps()
            .Width(5)
            .OnChange([this] { Repaint(); });
    };
    // A height scaling of 0 would flatten the relief to nothing.
    if (windows.renderScale[kAxisZ] == 0)
        windows.renderScale[kAxisZ] = 1;
    SetLayout(Column{
        Form{
            angle("A", kAxisX),
            angle("B", kAxisY),
            angle("C", kAxisZ),
        },
        Check(Id::Rotate, m_rotate).OnChange([this] { m_document.SetRotateMode(m_rotate); }),
        Check(Id::Reverse, m_reverse).OnChange([this] { SetOption(kReverseHeights, m_reverse); }),
        Check(Id::Color, m_color).OnChange([this] { SetOption(kColorMap, m_color); }),
        // One above the other: side by side they are wider than the panel's place.
        Button(Id::Copy,
               [this] {
                   if (CKEView* view = Graphics(); view && view->CaptureWholeView())
                       view->GetCapture().CopyToClipboard();
               }),
        Button(TextId::Save,
               [this] {
                   if (CKEView* view = Graphics(); view && view->CaptureWholeView())
                       view->SaveCapture();
               }),
        Label(Id::Scaling),
        Slider(Id::Scaling, windows.renderScale[kAxisZ], -kMostScaling, kMostScaling)
            .Shows("")
            .Unlabelled()
            .OnChange([this] { Repaint(); }),
    });
    // The panel's place is narrower than a slider's usual travel.
    for (QSlider* slider : Widget().findChildren<QSlider*>())
        slider->setMinimumWidth(0);
}

CKEView* CPanel3DRender::Graphics() const {
    return m_document.FindView<CKEView>();
}

void CPanel3DRender::Repaint() const {
    if (CKEView* view = Graphics())
        view->update();
}

void CPanel3DRender::SetOption(int bit, bool on) {
    int& options = m_document.Settings().display.options;
    options = on ? (options | bit) : (options & ~bit);
    Repaint();
}

void CPanel3DRender::OnUpdate(Hint, const std::optional<CHint>&) {
    Reload();
}

void CPanel3DRender::Load() {
    const int options = m_document.Settings().display.options;
    m_reverse = (options & kReverseHeights) != 0;
    m_color = (options & kColorMap) != 0;
    m_rotate = m_document.IsRotateMode();
}

}  // namespace kep
