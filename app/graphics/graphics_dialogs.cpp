/*
 * Lays out two settings dialogs whose controls work on the dialogs' own members. The colour dialog
 * changes only those members and paints its preview from them. The view dialog has one set of
 * angle fields for all the split views: m_angles holds every view's numbers, m_splitView is the
 * chosen view, and m_shownSplitView is the one whose angles are in the fields. The typed angles
 * must be kept before another view's are shown, and OnApply writes the result to the settings.
 */
#include "app/graphics/graphics_dialogs.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "app/shell/system_settings.h"
#include "app/ui/desktop/qt_desktop.h"
#include "platform/drawing/canvas.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

/// The preview stands this far in from the dialog's left edge; the circles are placed from there.
constexpr int kPreviewLeft = 15;
constexpr Size kPreview{330, 185};

struct Circle {
    Point centre;
    int radius;
};
// In the order of the slots from kNormal to kLink, one circle for each. The last one is centred at
// 300 - 15 = 285 in the preview and reaches 320 of its 330 pixels.
constexpr std::array<Circle, 4> kCircles{
    {{{70, 40}, 20}, {{150, 60}, 25}, {{230, 85}, 30}, {{300, 140}, 35}}};

/// Angles stored beyond this, either way, are taken as 0.
constexpr int kLargestAngle = 1000;

// Bits of the same options word that holds the relief's 0x10 and 0x20, so new ones must not
// overlap those.
constexpr int kAdjustTextPos = 1;
constexpr int kShowTextInLargeView = 2;

}  // namespace

CGraphicsPrefDlg::CGraphicsPrefDlg() : FormDialog{Id::Preference} {
    // The colour names must stay in the order of Slot, because the chosen index is used directly
    // in m_colors.
    SetLayout(Column{
        Row{
            Choice(Id::Color, m_colorIndex,
                   {TextId::Background, TextId::Normal, TextId::Highlight, TextId::MoveOver,
                    TextId::Link})
                .Named("Slot")
                .Unlabelled(),
            Button(Id::Color, [this] { PickColor(); }),
        },
        Form{Choice(Id::Font, m_fontSize, {TextId::Small, TextId::MediumSize, TextId::Large})},
        Painted("Preview", kPreview, [this](Canvas& canvas) { PaintPreview(canvas); }),
    });
}

void CGraphicsPrefDlg::PickColor() {
    if (m_colorIndex < 0 || m_colorIndex >= kSlots)
        return;
    // Without a chosen colour the slot keeps its old one.
    if (const auto chosen = ChooseColor(Color::FromStored(m_colors.at(m_colorIndex))))
        m_colors.at(m_colorIndex) = chosen->Stored();
}

void CGraphicsPrefDlg::PaintPreview(Canvas& canvas) const {
    canvas.Fill(Rect::Of(canvas.DeviceSize()), Color::FromStored(m_colors[kBackground]));
    Canvas circles = canvas;
    circles.SetBrush(std::nullopt);
    for (int k = 0; k < static_cast<int>(kCircles.size()); ++k) {
        const auto& [centre, radius] = kCircles.at(k);
        // The background slot is skipped: circle 0 takes slot 1 and circle 3 takes slot 4. A fifth
        // circle would make at() throw.
        circles.SetPen(Pen{.color = Color::FromStored(m_colors.at(kNormal + k))});
        const Point at{centre.x - kPreviewLeft, centre.y};
        circles.Ellipse({at.x - radius, at.y - radius, at.x + radius, at.y + radius});
    }
}

C3DGraphDlg::C3DGraphDlg(CSystemSettings& settings)
    : FormDialog{TextId::Graph3D}, m_settings{settings} {
    // Set before the layout, whose list of views and enabling of the split group depend on it.
    m_viewCount = settings.windows.multipleViewport;
    const auto angle = [](Phrase caption, std::string& value, const char* name) {
        return Field(caption, value).Width(6).Named(name);
    };
    const auto split = [this] { return m_viewCount > 0; };
    SetLayout(Column{
        Row{
            Group{Id::MainViewAngle,
                  Form{angle("A", m_mainA, "MainA"), angle("B", m_mainB, "MainB"),
                       angle("C", m_mainC, "MainC")}},
            Column{
                Form{Choice(Id::SplitterViewCount, m_viewCount, form::Entries::Numbers(0, 3))
                         .OnChange([this] { LayOutSplitViews(); })},
                Group{Id::SplitterViewAngle,
                      Form{Choice(Id::SplitterView, m_splitView,
                                  [this] {
                                      // The entries read from 1 but the index counts from 0, so
                                      // entry "2" stands for m_angles[1].
                                      std::vector<std::string> views;
                                      for (int n = 1; n <= m_viewCount; ++n)
                                          views.push_back(std::to_string(n));
                                      return views;
                                  })
                               .OnChange([this] { ChangeSplitView(); }),
                           angle("A", m_splitA, "SplitA"), angle("B", m_splitB, "SplitB"),
                           angle("C", m_splitC, "SplitC")}}
                    .EnabledIf(split),
            },
        },
        Row{
            Group{
                Id::FontSize,
                Column{Choice(Id::FontSize, m_fontSize, {"S", "M", "L"}).Unlabelled(), Stretch()}},
            Group{Id::Options, Column{Check(Id::AdjustTextPos, m_adjustTextPos),
                                      Check(Id::ShowTextInLargeView, m_showTextInLargeView),
                                      Row{Check(Id::FlipX, m_flipX), Check(Id::FlipY, m_flipY)}}},
        },
        Row{
            Group{Id::Alignment, Column{Radio(TextId::Part, m_alignment, 0),
                                        Radio(Id::FrameName, m_alignment, 1), Stretch()}},
            Group{Id::Draw,
                  Column{
                      Check(TextId::Coordinate, m_drawCoordinate),
                      Check(TextId::EdgePoint, m_drawEdgePoint).ShownIf([this] {
                          return !m_settings.Machine().MeasuresWithoutImage();
                      }),
                      Check(TextId::Feature, m_drawFeature),
                      Check(Id::Measurement, m_drawMeasurement),
                      Choice("ShowGraphics", m_showGraphics,
                             {TextId::None, TextId::Normal, TextId::Quick})
                          .Unlabelled(),
                  }},
        },
    });
}

void C3DGraphDlg::OnInit() {
    const DisplaySettings& display = m_settings.display;
    m_fontSize = display.partFontSize;
    m_adjustTextPos = (display.options & kAdjustTextPos) != 0;
    m_showTextInLargeView = (display.options & kShowTextInLargeView) != 0;
    m_flipX = display.flipGraphicsX;
    m_flipY = display.flipGraphicsY;
    LayOutSplitViews();
}

// Clears angles out of range in the settings themselves, not just in the dialog's copy: 1000
// stays, 1001 becomes 0. It then replaces all of m_angles, so a change of the view count starts
// again from the stored angles.
void C3DGraphDlg::LoadAngles() {
    for (auto& view : m_settings.windows.viewAngles)
        for (int& angle : view)
            if (std::abs(angle) > kLargestAngle)
                angle = 0;
    for (int view = 0; view < kSplitViews; ++view)
        m_angles.at(view) = m_settings.windows.viewAngles.at(view);
}

void C3DGraphDlg::LayOutSplitViews() {
    // Going from three views to two moves index 2 to 1. With no views the upper bound would be -1,
    // below the lower one, which std::clamp does not allow; the inner max makes it 0.
    m_splitView = std::clamp(m_splitView, 0, std::max(m_viewCount - 1, 0));
    m_shownSplitView = m_splitView;
    LoadAngles();
    if (m_viewCount != 0)
        ShowSplitAngles();
}

void C3DGraphDlg::ShowSplitAngles() {
    const auto& angles = m_angles.at(m_splitView);
    m_splitA = fmt::format("{}", angles[0]);
    m_splitB = fmt::format("{}", angles[1]);
    m_splitC = fmt::format("{}", angles[2]);
}

void C3DGraphDlg::KeepSplitAngles(int view) {
    if (view < 0 || view >= kSplitViews)
        return;
    auto& angles = m_angles.at(view);
    // Text that does not parse as a whole number counts as 0.
    angles[0] = ParseInt(m_splitA).value_or(0);
    angles[1] = ParseInt(m_splitB).value_or(0);
    angles[2] = ParseInt(m_splitC).value_or(0);
}

// The fields still hold the previous view's text here, while m_splitView is already the new one.
// Going from view 1 to view 2, the text goes to m_angles[0], m_shownSplitView becomes 1, and the
// fields then show m_angles[1]. Showing first would lose what was typed.
void C3DGraphDlg::ChangeSplitView() {
    KeepSplitAngles(m_shownSplitView);
    m_shownSplitView = m_splitView;
    ShowSplitAngles();
}

bool C3DGraphDlg::OnApply() {
    // With no split views the fields may never have been filled; keeping them would turn empty
    // text into zeros for the first view.
    if (m_viewCount > 0)
        KeepSplitAngles(m_splitView);
    WindowSettings& windows = m_settings.windows;
    windows.multipleViewport = m_viewCount;
    // Views beyond the chosen count are written too, with the angles that LoadAngles took or that
    // were typed, so they are there when the count grows again.
    for (int view = 0; view < kSplitViews; ++view)
        windows.viewAngles.at(view) = m_angles.at(view);
    DisplaySettings& display = m_settings.display;
    display.partFontSize = m_fontSize;
    // Only this dialog's two bits are cleared before being set anew. From 0x33 with both boxes
    // off, 0x30 remains and the relief options survive.
    display.options &= ~(kAdjustTextPos | kShowTextInLargeView);
    if (m_adjustTextPos)
        display.options |= kAdjustTextPos;
    if (m_showTextInLargeView)
        display.options |= kShowTextInLargeView;
    display.flipGraphicsX = m_flipX;
    display.flipGraphicsY = m_flipY;
    return true;
}

}  // namespace kep
