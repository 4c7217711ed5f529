/*
 * Lays out the form that picks a comparison picture and the window that shifts it.
 * COverlayImageDlg binds its public fields to the controls, so its caller reads the choices there.
 * COverlayOffsetDlg works on its caller's two integers: ReadShift turns them into slider
 * positions, and Moved turns the positions back and then tells the caller.
 */
#include "app/imaging/overlay_image_dialog.h"

#include <algorithm>
#include <utility>

#include "platform/text/text.h"

namespace kep {
namespace {

constexpr int kLeastDensity = -10;
constexpr int kMostDensity = 10;
constexpr int kMostThreshold = 255;
constexpr int kLineStep = 2;
constexpr int kPageStep = 5;

}  // namespace

COverlayImageDlg::COverlayImageDlg(int mode) : FormDialog{Id::SelectImage}, m_mode{mode} {
    const form::Condition subtract{[this] { return m_mode != 0; }};
    SetLayout(Column{
        Row{
            Radio(Id::FromLiveImage, m_source, kLiveImage),
            Radio(Id::FromBitmapFile, m_source, kBitmapFile),
            Stretch{},
        },
        Form{Field(Id::Density, m_density).Spin(kLeastDensity, kMostDensity)},
        Check(Id::ChangeOffset, m_changeOffset),
        Group{Id::Subtract,
              Row{
                  Radio(Id::Original, m_display, kOriginal),
                  Radio(Id::Thresholding, m_display, kThresholding),
                  Radio(Id::Colored, m_display, kColored),
              }}
            .ShownIf(subtract),
        Form{
            Field(Id::Threshold, m_threshold)
                .Spin(0, kMostThreshold)
                .ShownIf(subtract)
                .EnabledIf([this] { return m_display == kThresholding || m_display == kColored; })},
    });
}

// The two integers are held by reference, so they must outlive the window.
COverlayOffsetDlg::COverlayOffsetDlg(int& shiftX, int& shiftY, std::function<void()> apply,
                                     std::function<void()> moved)
    : ToolWindow{TextId::Offset, DialogButtons::None},
      m_shiftX{shiftX},
      m_shiftY{shiftY},
      m_apply{std::move(apply)},
      m_moved{std::move(moved)} {
    ReadShift();
    SetLayout(Column{
        Slider("X", m_positionX, 0, 2 * kMostShift)
            .Shows([this] { return Printf("%d", m_shiftX); })
            .Steps(kLineStep, kPageStep)
            .OnChange([this] { Moved(); }),
        Slider("Y", m_positionY, 0, 2 * kMostShift)
            .Shows([this] { return Printf("%d", m_shiftY); })
            .Steps(kLineStep, kPageStep)
            .OnChange([this] { Moved(); }),
    });
    AddButton(Button(TextId::Apply, [this] {
        if (m_apply)
            m_apply();
    }));
}

void COverlayOffsetDlg::Reload() {
    ReadShift();
    Refresh();
}

void COverlayOffsetDlg::ReadShift() {
    // The sliders count from 0 to 100, so a shift of -12 stands at 38. The clamp bounds the slider
    // position alone; the caller's value stays as it is until a slider moves.
    m_positionX = std::clamp(m_shiftX, -kMostShift, kMostShift) + kMostShift;
    m_positionY = std::clamp(m_shiftY, -kMostShift, kMostShift) + kMostShift;
}

void COverlayOffsetDlg::Moved() {
    // Both axes are written whichever slider moved, and before m_moved runs, so that the callback
    // finds the new shift in place. Position 62 gives 12.
    m_shiftX = m_positionX - kMostShift;
    m_shiftY = m_positionY - kMostShift;
    if (m_moved)
        m_moved();
}

}  // namespace kep
