/*
 * Builds the form for copying steps in a pattern, binding each control directly to a member that
 * the caller reads after the dialog closes. The chosen pattern decides which fields show and what
 * the shared ones are called.
 */
#include "app/stepdialogs/grid_dialog.h"

#include <utility>

#include "app/ui/language/lang_text.h"
#include "engine/core/engine_text.h"

namespace kep {

CGridDlg::CGridDlg(std::vector<std::string> frames)
    : FormDialog{TextId::Grid}, m_frames{std::move(frames)} {
    // The pattern is read anew at each call, so captions and visibility can follow the choice
    // while the dialog is open.
    const auto rect = [this] { return Rect(); };
    SetLayout(Form{
        Choice(Id::Name, m_name, {Id::Original, Id::Current, Id::Prefix}),
        Choice(Id::Type, m_type, {TextId::General, TextId::IndexAll}),
        Choice(Id::FrameName, m_frame, m_frames),
        Choice(Id::Pattern, m_pattern, {TextId::Rect, EngineText::Circle}),
        Field([this] { return Rect() ? Tr(Id::Column) : Tr(Id::Interval); }, m_columns)
            .Spin(1, 500)
            .Named(Id::Column),
        Field(Id::Row, m_rows).Spin(1, 500).ShownIf(rect),
        Field([this] { return Rect() ? Tr(Id::OffsetX) : Tr(EngineText::Angle); }, m_offset[0])
            .Accepts(Mask::Decimal)
            .Named(Id::OffsetX),
        Field(Id::OffsetY, m_offset[1]).Accepts(Mask::Decimal).ShownIf(rect),
        Field(Id::OffsetZ, m_offset[2]).Accepts(Mask::Decimal).ShownIf(rect),
    });
}

}  // namespace kep
