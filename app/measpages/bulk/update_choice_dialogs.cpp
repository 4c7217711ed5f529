/*
 * Builds the tick-box dialogs that a bulk edit page asks which groups of settings to copy. A
 * derived dialog passes a title and a list of groups; the base constructor lays that list out in
 * two columns, and CaptionOf supplies each label. The ticks lie in m_chosen under the group's enum
 * value, so IsChosen and Choose work without knowing the layout.
 */
#include "app/measpages/bulk/update_choice_dialogs.h"

#include "engine/core/engine_text.h"

namespace kep {
namespace {

// There is no default case, so a compiler can warn when an enumerator gets no caption. A new
// UpdateGroup needs a case here.
Phrase CaptionOf(UpdateGroup group) {
    switch (group) {
    case UpdateGroup::Position: return Id::Position;
    case UpdateGroup::Size: return Id::Size;
    case UpdateGroup::Angle: return EngineText::Angle;
    case UpdateGroup::Arc: return Id::Arc;
    case UpdateGroup::Outlier: return Id::Outlier;
    case UpdateGroup::Type: return Id::Type;
    case UpdateGroup::Fit: return TextId::Fit;
    case UpdateGroup::Interval: return Id::Interval;
    case UpdateGroup::Polarity: return Id::Polarity;
    case UpdateGroup::Edge: return Id::Edge;
    case UpdateGroup::Scan: return Id::Scan;
    case UpdateGroup::Filter: return Id::NoiseFilter;
    case UpdateGroup::Color: return Id::Color;
    case UpdateGroup::Threshold: return Id::Threshold;
    case UpdateGroup::Option: return Id::Option;
    case UpdateGroup::Tolerance: return Id::Tolerance;
    case UpdateGroup::Measure: return TextId::Measure;
    case UpdateGroup::Frame: return Id::Frame;
    case UpdateGroup::Nominal: return Id::Nominal;
    case UpdateGroup::Plus: return Id::PlusTolerance;
    case UpdateGroup::Minus: return Id::MinusTolerance;
    case UpdateGroup::Output: return Id::Output;
    case UpdateGroup::BasicX: return Id::BasicX;
    case UpdateGroup::BasicY: return Id::BasicY;
    case UpdateGroup::Diameter: return EngineText::Diameter;
    case UpdateGroup::Zone: return Id::Zone;
    }
    // Reached just for a value outside the enumerators; the caption is then empty.
    return {};
}

}  // namespace

CUpdateChoiceDlg::CUpdateChoiceDlg(Phrase title, std::initializer_list<UpdateGroup> groups)
    : FormDialog{std::move(title)}, m_groups{groups} {
    // Two columns, filled across, as the boxes are listed.
    const int rows = (static_cast<int>(m_groups.size()) + 1) / 2;
    // Maps a place in the list to its box. With 11 groups there are (11 + 1) / 2 = 6 rows: the
    // left column takes 0, 2 to 10, the right 1, 3 to 9, and index 11 has no group, so a stretch
    // fills it.
    const auto box = [this](int index) -> Item {
        if (index >= static_cast<int>(m_groups.size()))
            return Stretch{};
        const UpdateGroup group = m_groups[index];
        // The index into m_chosen is the enum value, not the place in the list, so reordering a
        // dialog's groups moves the boxes but not the meaning of the ticks.
        return Check(CaptionOf(group), m_chosen[static_cast<int>(group)]);
    };
    SetLayout(Column{
        Row{
            Column{Each(rows, [&](int row) { return box(2 * row); })},
            Column{Each(rows, [&](int row) { return box(2 * row + 1); })},
        },
        Button(Id::SelectAll, [this] { SelectAll(); }),
    });
}

// Goes through m_groups rather than the whole array, so a group without a box here is not switched
// on unseen.
void CUpdateChoiceDlg::SelectAll() {
    for (const UpdateGroup group : m_groups)
        Choose(group, true);
}

using enum UpdateGroup;

CUpdateEdgeToolDlg::CUpdateEdgeToolDlg()
    : CUpdateChoiceDlg{TextId::Update,
                       {Position, Size, Angle, Outlier, Type, Interval, Polarity, Edge, Filter,
                        Color, Threshold, Option}} {}

CUpdateCircleToolDlg::CUpdateCircleToolDlg()
    : CUpdateChoiceDlg{TextId::Update,
                       {Position, Size, Outlier, Fit, Interval, Polarity, Scan, Filter, Color,
                        Threshold, Option}} {}

CUpdateArcToolDlg::CUpdateArcToolDlg()
    : CUpdateChoiceDlg{TextId::Update,
                       {Position, Size, Angle, Arc, Outlier, Fit, Interval, Polarity, Scan, Filter,
                        Color, Threshold, Option}} {}

CUpdateLineWidthToolDlg::CUpdateLineWidthToolDlg()
    : CUpdateChoiceDlg{TextId::Update,
                       {Position, Size, Angle, Outlier, Type, Interval, Polarity, Filter, Color,
                        Threshold, Option}} {}

// The order differs from the other tools: Threshold stands beside Type, and Color is alone in the
// third row.
CUpdateAreaToolDlg::CUpdateAreaToolDlg()
    : CUpdateChoiceDlg{TextId::Update, {Position, Size, Threshold, Type, Color}} {}

CUpdateDistanceDlg::CUpdateDistanceDlg()
    : CUpdateChoiceDlg{TextId::Update,
                       {Tolerance, Measure, Frame, Type, Angle, Nominal, Plus, Minus, Output}} {}

CUpdatePMDlg::CUpdatePMDlg()
    : CUpdateChoiceDlg{TextId::Update, {Tolerance, Measure, Type, Nominal, Plus, Minus, Output}} {}

// Eight groups fill four full rows.
CUpdatePositionDlg::CUpdatePositionDlg()
    : CUpdateChoiceDlg{Id::Position,
                       {Tolerance, Measure, Frame, BasicX, BasicY, Diameter, Zone, Output}} {}

}  // namespace kep
