/*
 * Collects a move, a copy or a grid for one annotation and hands it over as an AnnotationEdit,
 * without changing the annotation itself. The form keeps the typed text in string members, and
 * GetEdit converts and limits it when called.
 */
#include "app/imaging/grid_overlay_dialog.h"

#include <algorithm>
#include <cmath>

#include "platform/text/numbers.h"

namespace kep {
namespace {

constexpr int kMostCopies = 500;

/// Typed text that is not a number counts as 0.
double Number(const std::string& text) {
    return ParseDouble(text).value_or(0.0);
}

int ToPixels(const std::string& text, double pixelSize, double unitFactor) {
    // Written as a negation so that NaN is caught along with zero and negative sizes.
    if (!(pixelSize > 0))
        return 0;
    if (!(unitFactor > 0))
        unitFactor = 1.0;
    const double pixels = Number(text) / pixelSize / unitFactor;
    // Converting a double outside the range of int is undefined, so the value is limited first.
    // The cast drops the fraction: 4.4 becomes 4 and -4.4 becomes -4.
    return std::isfinite(pixels) ? static_cast<int>(std::clamp(pixels, -1e6, 1e6)) : 0;
}

// Text that is not a whole number counts as 1; "0" gives 1 and "900" gives 500.
int Count(const std::string& text) {
    return std::clamp(ParseInt(text).value_or(1), 1, kMostCopies);
}

}  // namespace

CGridOverlayDlg::CGridOverlayDlg(bool pickedIsLine, double unitFactor, double pixelSizeX,
                                 double pixelSizeY)
    : FormDialog{Id::Edit},
      m_pickedIsLine{pickedIsLine},
      m_unitFactor{unitFactor},
      m_pixelSizeX{pixelSizeX},
      m_pixelSizeY{pixelSizeY} {
    const auto grid = [this] { return m_type == 2; };
    const auto offsetXLabel = [this] {
        return Tr(IsParallel() ? Phrase{TextId::Offset} : Id::OffsetX);
    };
    SetLayout(Column{
        Form{
            Choice(Id::Type, m_type, {Id::Move, TextId::Duplicate, TextId::Grid}),
            Field(Id::Column, m_columns).Spin(1, kMostCopies).ShownIf(grid),
            Field(Id::Row, m_rows).Spin(1, kMostCopies).ShownIf(grid),
            Field(offsetXLabel, m_offsetX).Named(Id::OffsetX),
            Field(Id::OffsetY, m_offsetY).ShownIf([this] { return !IsParallel(); }),
        },
        Group{Id::LineGroup,
              Row{
                  Radio(Id::XY, m_lineMode, 0),
                  Radio(Id::ParallelLine, m_lineMode, 1),
              }}
            .ShownIf([this] { return ShowsLineChoice(); }),
    });
}

bool CGridOverlayDlg::ShowsLineChoice() const {
    return m_pickedIsLine && m_type != 2;
}

// The line mode keeps its value while its buttons are hidden, so it counts only when they are
// shown: a grid is never parallel, even if 1 was chosen before.
bool CGridOverlayDlg::IsParallel() const {
    return ShowsLineChoice() && m_lineMode == 1;
}

// A parallel edit has one visible offset, carried in `offsetX` and scaled by the horizontal pixel
// size.
AnnotationEdit CGridOverlayDlg::GetEdit() const {
    return {
        .kind = static_cast<AnnotationEditKind>(std::clamp(m_type, 0, 2)),
        .columns = Count(m_columns),
        .rows = Count(m_rows),
        .offsetX = ToPixels(m_offsetX, m_pixelSizeX, m_unitFactor),
        .offsetY = ToPixels(m_offsetY, m_pixelSizeY, m_unitFactor),
        .parallel = IsParallel(),
    };
}

}  // namespace kep
