/*
 * Holds three variants of the page for how results and points are displayed: one for small models,
 * the full one and one for series 1. Each copies its values in Load, lets the layout edit the
 * copies and writes them back in Store. Several values are shared between the variants or with
 * other pages, so Store writes some of them only if they were changed or their controls were
 * shown. The edge point style has helpers common to the two view pages.
 */
#include "app/setup/system/view_pages.h"

#include "app/setup/system/system_sheet_pages.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"

namespace kep {
namespace {

// The controls work on the style passed in, which is a member of the page and so lives as long as
// the layout.
form::Item EdgePointControls(EdgePointStyle& edges) {
    return form::Group{TextId::EdgePoint, form::Form{
                                              form::Choice(Id::PointType, edges.type,
                                                           {EngineText::Point, TextId::Cross})
                                                  .Named(Phrase("EdgePointType")),
                                              form::Swatch(Id::MoreColor, edges.color),
                                          }};
}

// The engine's copy is the one shown, not the copy in the settings. The colour is turned into its
// stored form, which is what the swatch edits.
EdgePointStyle LoadEdgePoints(const CEngine& engine) {
    return {engine.GetToolDrawEdgeType(), engine.GetToolDrawEdgeColor().Stored()};
}

// Writes the style twice: to the engine, which draws with it now, and to the settings record,
// which is saved. Leaving out either would let the two drift apart.
void StoreEdgePoints(const EdgePointStyle& edges, SetupContext& context) {
    context.engine.SetDrawEdgeType(edges.type);
    context.engine.SetDrawEdgeColor(Color::FromStored(edges.color));
    context.settings.vision.showEdgeType = edges.type;
    context.settings.vision.showEdgeColor = edges.color;
}

}  // namespace

// The void group's visibility is decided once from the type code. The layout is given the address
// of m_voidShown, which is set before the layout is built, and Store uses the same flag.
CSysMeasurePage1::CSysMeasurePage1(const SetupContext& context)
    : CSetupPage{Id::Measurement}, m_voidShown{context.settings.typeCode == Edition::ImageOnly} {
    SetLayout(Column{
        Check(Id::Sound, m_sound),
        Check(Id::AutoCompleteMeasurement, m_autoComplete),
        Check(Id::AutoAddMeasurementText, m_autoAddText),
        Check(Id::ColorCursor, m_colorCursor),
        Check(Id::ShowValueOnly, m_valueOnly),
        Check(Id::ResultView, m_resultView),
        Check(Id::ResultSelection, m_resultSelection),
        Group{TextId::VoidPercentage,
              Column{
                  Radio(TextId::None, m_voidType, 0),
                  Radio(Id::Auto, m_voidType, 1),
                  Radio(Id::AreaMeasurement, m_voidType, 2),
                  Radio(TextId::User, m_voidType, 3),
                  Form{Field(Id::Threshold, m_voidThreshold)},
              }}
            .ShownIf(&m_voidShown),
        Stretch(),
    });
}

void CSysMeasurePage1::Load(const SetupContext& context) {
    const CSystemSettings& settings = context.settings;
    const CONTROL_STRUCT& control = context.engine.GetControl();
    m_sound = settings.program.sound;
    m_autoComplete = settings.system.autoMeasure;
    m_autoAddText = settings.program.autoAddText;
    // The full view page offers three choices for this field and the next one, but here each is a
    // single box: 0 shows as clear, 1 and 2 both as ticked.
    m_colorCursor = settings.windows.viewPointType != 0;
    m_valueOnly = settings.windows.viewTextPos != 0;
    m_resultView = settings.result.resultType;
    m_resultSelection = control.toleranceDialog;
    m_voidType = control.voidPercentageType;
    m_voidThreshold = control.voidPercentageThreshold;
}

/// A stored value other than 0 or 1 is kept while its box is left as it shows it.
void CSysMeasurePage1::Store(SetupContext& context) const {
    CSystemSettings& settings = context.settings;
    CONTROL_STRUCT& control = context.engine.GetControl();
    settings.system.autoMeasure = m_autoComplete;
    settings.program.autoAddText = m_autoAddText;
    settings.program.sound = m_sound;
    settings.result.resultType = m_resultView;
    // The box is compared with what the stored value would show. With 2 stored, a box left ticked
    // keeps the 2 and a cleared one writes 0; with 0 stored, ticking it writes 1.
    if (m_colorCursor != (settings.windows.viewPointType != 0))
        settings.windows.viewPointType = m_colorCursor ? 1 : 0;
    control.toleranceDialog = m_resultSelection;
    if (m_valueOnly != (settings.windows.viewTextPos != 0))
        settings.windows.viewTextPos = m_valueOnly ? 1 : 0;
    // While the group is hidden nobody can have changed these values, so they are not written.
    if (m_voidShown) {
        control.voidPercentageType = m_voidType;
        control.voidPercentageThreshold = m_voidThreshold;
    }
}

CSysViewPage::CSysViewPage(const SetupContext& context) : CSetupPage{TextId::View} {
    const bool toolless = context.settings.Machine().MeasuresWithoutImage();
    // Asked for the number of decimals when needed and not just once, so the two tolerance fields
    // can follow the digit box on the same page. It holds the page's address, so the page must
    // stay where it is.
    const auto digits = [this] { return static_cast<double>(m_digits); };
    SetLayout(Row{
        Column{
            Form{Field(Id::Digit, m_digits).Spin(2, 8)},
            Check(Id::DynamicTolerancing, m_dynamicTolerancing),
            Group{Id::DefaultTolerancing,
                  Form{
                      Field(Id::Plus, m_plus).Scale(context.factor).Digits(digits),
                      Field(Id::Minus, m_minus).Scale(context.factor).Digits(digits),
                  }},
            Check(Id::AutoAddMeasurementText, m_autoAddText),
            Stretch(),
        },
        Column{
            Group{Id::PartView,
                  Form{
                      Choice(Id::PointType, m_pointType,
                             {EngineText::Point, TextId::Cross, TextId::Dot}),
                      Choice(Id::TextPosition, m_textPosition,
                             {TextId::Above, Id::Right, TextId::Below}),
                  }},
            EdgePointControls(m_edges).ShownIf(!toolless),
            Stretch(),
        },
    });
}

void CSysViewPage::Load(const SetupContext& context) {
    const CONTROL_STRUCT& control = context.engine.GetControl();
    const CSystemSettings& settings = context.settings;
    m_digits = control.resultDigits;
    m_dynamicTolerancing = control.perResultDigits;
    m_plus = control.defaultPlus;
    m_minus = control.defaultMinus;
    m_pointType = settings.windows.viewPointType;
    m_textPosition = settings.windows.viewTextPos;
    m_edges = LoadEdgePoints(context.engine);
    m_autoAddText = settings.program.autoAddText;
}

void CSysViewPage::Store(SetupContext& context) const {
    CONTROL_STRUCT& control = context.engine.GetControl();
    CSystemSettings& settings = context.settings;
    // One box drives both counts, so after OK the digits of results and of the display are equal,
    // even if they differed before.
    control.resultDigits = control.displayDigits = m_digits;
    control.perResultDigits = m_dynamicTolerancing;
    control.defaultPlus = m_plus;
    control.defaultMinus = m_minus;
    settings.windows.viewPointType = m_pointType;
    settings.windows.viewTextPos = m_textPosition;
    // Repeats the test that hides the edge controls in the constructor, so a machine that measures
    // without an image keeps its edge style.
    if (!settings.Machine().MeasuresWithoutImage())
        StoreEdgePoints(m_edges, context);
    settings.program.autoAddText = m_autoAddText;
}

CSysViewPage1::CSysViewPage1() : CSetupPage{TextId::View} {
    SetLayout(Column{
        Form{Field(Id::DisplayDigit, m_digits).Spin(2, 8)},
        EdgePointControls(m_edges),
        Check(Id::AutoAddMeasurementText, m_autoAddText),
        Stretch(),
    });
}

void CSysViewPage1::Load(const SetupContext& context) {
    // Keeps the loaded number a second time, so that Store can tell whether the user changed it.
    m_shownDigits = m_digits = context.engine.GetControl().displayDigits;
    m_edges = LoadEdgePoints(context.engine);
    m_autoAddText = context.settings.program.autoAddText;
}

void CSysViewPage1::Store(SetupContext& context) const {
    // A box left alone writes nothing, so the result digits keep their value, which may differ
    // from the number shown. The short system page sets digits too and is stored after this page,
    // so a change made there comes last.
    if (m_digits != m_shownDigits)
        context.engine.GetControl().resultDigits = m_digits;
    StoreEdgePoints(m_edges, context);
    context.settings.program.autoAddText = m_autoAddText;
}

}  // namespace kep
