/*
 * Edits the ruler settings through a form whose fields follow the chosen type. RunRulerDialog
 * copies the settings into the dialog's fields, with the interval turned into the displayed unit,
 * runs the dialog until an entry is accepted or cancelled, and converts the interval back. The
 * conditions in the layout read m_type when they are evaluated, not when they are built.
 */
#include "app/imaging/ruler_dialog.h"

#include <fmt/format.h>
#include <algorithm>

#include "app/document/document.h"
#include "app/imageview/grid_overlay.h"
#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"
#include "platform/text/numbers.h"

namespace kep {
namespace {

constexpr int kMostLines = 50;

bool Is(const int& type, std::initializer_list<RulerMode> modes) {
    return std::ranges::any_of(modes,
                               [&](RulerMode mode) { return type == static_cast<int>(mode); });
}

/// The hint's sentence runs on into the pixel size after a colon.
std::string WithoutFullStop(std::string text) {
    if (text.ends_with('.'))
        text.pop_back();
    return text;
}

}  // namespace

CRulerDlg::CRulerDlg(double pixelSize)
    : FormDialog{Id::Ruler},
      m_pixelHint{fmt::format("{}: {:.4f}", WithoutFullStop(Tr(Id::IntervalTooSmall)), pixelSize)} {
    using enum RulerMode;
    // The lambdas copy this pointer and not the value, so a call sees the type chosen at that
    // moment. The dialog must therefore stay in place while its layout is in use.
    const int* type = &m_type;
    const auto intervalLabel = [type] {
        return Tr(Is(*type, {Circles}) ? Phrase{EngineText::Radius} : Phrase{Id::Interval});
    };
    // m_type is compared with RulerMode values, so the entries of the type choice have to stand in
    // that enum's order.
    SetLayout(Column{
        Form{
            Choice(Id::Type, m_type,
                   {TextId::None, Id::Ruler, Id::Scale, TextId::VerticalLines,
                    TextId::HorizontalLines, TextId::Grid, TextId::Circles}),
            Field(intervalLabel, m_interval).Named(Id::Interval).ShownIf([type] {
                return Is(*type, {Ruler, ScaleBar, Circles});
            }),
            Choice(EngineText::Line, m_line, {TextId::Solid, TextId::Dot, TextId::Dash}),
            Swatch(Id::Color, m_color),
        },
        Group{Id::Show,
              Row{
                  Radio(Id::CenterPlacement, m_position, 0),
                  Radio(Id::Side, m_position, 1),
              }}
            .ShownIf([type] { return Is(*type, {Ruler}); }),
        Group{TextId::Lines,
              Form{
                  Field(Id::VerticalCount, m_vertical).Spin(1, kMostLines).ShownIf([type] {
                      return Is(*type, {VerticalLines, Grid});
                  }),
                  Field(Id::HorizontalCount, m_horizontal).Spin(1, kMostLines).ShownIf([type] {
                      return Is(*type, {HorizontalLines, Grid});
                  }),
              }}
            .ShownIf([type] {
                return Is(*type, {VerticalLines, HorizontalLines, Grid});
            }),
        Label(m_pixelHint).Wrapped().Named(Id::IntervalTooSmall),
    });
}

void RunRulerDialog(CKEDoc& doc) {
    DisplaySettings& display = App().Settings().display;
    const CONTROL_STRUCT& control = doc.Engine().GetControl();
    // The stored interval is without this factor. A factor of 0 or less counts as 1, so the
    // division further down cannot be by zero.
    const double unit = control.unitFactor > 0 ? control.unitFactor : 1.0;
    // A stored interval no longer than a pixel becomes ten pixels, 0.01 for a pixel of 0.001. This
    // takes effect before the dialog opens and stays even after Cancel.
    if (display.rulerInc <= control.pixelX)
        display.rulerInc = 10 * control.pixelX;
    CRulerDlg dialog{control.pixelX * unit};
    dialog.m_type = display.rulerType;
    dialog.m_position = display.ruler == 0 ? 0 : 1;
    // Four decimals may round the value: 0.123456 is shown as 0.1235. The text is kept to tell an
    // untouched field from an edited one.
    const std::string shown = fmt::format("{:.4f}", display.rulerInc * unit);
    dialog.m_interval = shown;
    dialog.m_vertical = fmt::format("{}", display.rulerXCount);
    dialog.m_horizontal = fmt::format("{}", display.rulerYCount);
    dialog.m_line = display.rulerLine;
    dialog.m_color = display.rulerColor;
    for (;;) {
        if (!dialog.DoModal())
            return;
        // An interval left as shown keeps its exact value.
        const double interval = dialog.m_interval == shown
                                    ? display.rulerInc
                                    : ParseDouble(dialog.m_interval).value_or(0.0) / unit;
        // Text that is not a number has become 0 by now, so for a ruler it is refused as well.
        if (dialog.m_type == static_cast<int>(RulerMode::Ruler) &&
            interval <= std::max(control.pixelX, control.pixelY))
            continue;
        display.rulerType = dialog.m_type;
        display.ruler = dialog.m_position;
        display.rulerColor = dialog.m_color;
        display.rulerLine = dialog.m_line;
        // A count that cannot be read, or is below 1, becomes 1.
        display.rulerXCount = std::max(1, ParseInt(dialog.m_vertical).value_or(1));
        display.rulerYCount = std::max(1, ParseInt(dialog.m_horizontal).value_or(1));
        // For the other types, an interval that is 0, negative or unreadable leaves the stored one
        // in place.
        if (interval > 0)
            display.rulerInc = interval;
        doc.UpdateAllViews(Hint::Overlay);
        return;
    }
}

}  // namespace kep
