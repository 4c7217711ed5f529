#include "app/setup/color_dialog.h"

#include <algorithm>

#include "app/ui/desktop/qt_desktop.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

constexpr Size kPreview{240, 40};
constexpr Point kTextAt{5, 5};

}  // namespace

CColorDlg::CColorDlg(Mode mode) : FormDialog{Id::Color}, m_mode{mode} {
    SetLayout(Column{
        Row{
            Choice(Id::Color, m_selected,
                   [this] {
                       return std::vector<std::string>(m_names.begin(), m_names.begin() + m_count);
                   })
                .Named("Entry")
                .Unlabelled(),
            Button(Id::Color, [this] { PickColor(); }),
        },
        Painted("Preview", kPreview, [this](Canvas& canvas) { PaintPreview(canvas); }),
    });
}

void CColorDlg::OnInit() {
    if (m_mode == Mode::TwoColors)
        m_count = 2;
    m_count = std::clamp(m_count, 0, kMostEntries);
    m_selected = std::clamp(m_selected, 0, std::max(m_count - 1, 0));
}

void CColorDlg::PickColor() {
    if (m_selected < 0 || m_selected >= m_count)
        return;
    if (const auto chosen = ChooseColor(Color::FromStored(m_colors[m_selected])))
        m_colors[m_selected] = chosen->Stored();
}

void CColorDlg::PaintPreview(Canvas& canvas) const {
    const Color background = Color::FromStored(m_colors[0]);
    canvas.Fill(Rect::Of(canvas.DeviceSize()), background);
    canvas.SetTextColor(Color::FromStored(m_colors[1]));
    canvas.SetTextBackground(background);
    canvas.Text(kTextAt, "TEXT");
}

}  // namespace kep
