/*
 * Lays out one form for three uses, and the mode given to the constructor fixes which rows appear.
 * The controls are bound to the public members, so what an opener puts there is shown and what the
 * operator enters lands there. Nothing is checked or converted here.
 */
#include "app/setup/pixel_size_dialog.h"

namespace kep {

CPixelSizeDlg::CPixelSizeDlg(Mode mode, bool offersUnit) : FormDialog{Id::PixelSize}, m_mode{mode} {
    const bool importing = m_mode == Mode::ImportDrawing;
    const bool scaled = importing || m_mode == Mode::Scaled;
    // Unlike the two constants above, this is a function, because m_circleOnly changes while the
    // dialog is open. For an imported drawing the scaling row stays disabled until that box is
    // ticked.
    const form::Condition scalingEditable{
        [this] { return m_mode != Mode::ImportDrawing || m_circleOnly; }};
    SetLayout(Column{
        Grid{
            Row{Label(""), Label("X").Centered(), Label("Y").Centered()},
            Row{Label(Id::Old), Readout(Id::OldPixelX, [this] { return m_oldX; }).Unlabelled(),
                Readout(Id::OldPixelY, [this] { return m_oldY; }).Unlabelled()},
            Row{Label(Id::New), Field(Id::NewPixelX, m_newX).Unlabelled(),
                Field(Id::NewPixelY, m_newY).Unlabelled()},
        },
        Group{Id::Conversion,
              Row{Radio(Id::Auto, m_conversion, 0), Radio(Id::Manual, m_conversion, 1)}}
            .ShownIf(importing),
        Form{
            Choice(TextId::Unit, m_unit, {"IN", "MM", "MIL", "UM"})
                .ShownIf(importing && offersUnit),
            Choice(Id::Sorting, m_sorting, {TextId::None, Id::Group}).ShownIf(importing),
        },
        Row{Label(Id::Scaling), Field(Id::ScalingField, m_scaling).Unlabelled(),
            Field(Id::SecondScaling, m_secondScaling).Unlabelled().ShownIf(importing)}
            .EnabledIf(scalingEditable)
            .ShownIf(scaled),
        Check(Id::CircleOnly, m_circleOnly).ShownIf(importing),
    });
}

}  // namespace kep
