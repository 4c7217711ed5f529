/*
 * Paints the picture it holds over the whole window, less a border, and tells its owner when the
 * operator closes it.
 */
#include "app/imaging/enlarge_dialog.h"

#include <utility>

#include "platform/drawing/canvas.h"

namespace kep {
namespace {

constexpr int kTimes = 4;
/// Between the picture and the window's edge, on every side.
constexpr int kBorder = 2;

}  // namespace

CEnlargeDlg::CEnlargeDlg(std::function<void()> closed)
    : FormDialog{CommandId::EnlargeImage, DialogButtons::None}, m_closed{std::move(closed)} {
    // 100 by 75 pixels at four times, with the border on both sides, makes 404 by 304.
    const Size area{kImageSize.width * kTimes + 2 * kBorder,
                    kImageSize.height * kTimes + 2 * kBorder};
    SetLayout(Column{
        Painted("Magnified", area,
                [this](Canvas& canvas) {
                    // The current size is used, so the picture stretches with the window.
                    const Size size = canvas.DeviceSize();
                    canvas.Blit(m_image.View(),
                                {kBorder, kBorder, size.width - kBorder, size.height - kBorder});
                }),
    });
}

bool CEnlargeDlg::OnCancel() {
    if (m_closed)
        m_closed();
    return true;
}

}  // namespace kep
