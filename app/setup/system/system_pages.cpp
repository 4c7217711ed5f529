/*
 * Builds the two system pages on a common base that handles language, coordinates, angle, folders,
 * screen width and computer type. Each derived Load and Store calls the base first and then deals
 * with its own fields. Values come from the engine's control record, the settings and, for the
 * serial read-out, the motion controller. The chosen language and unit are loaded into members but
 * not written back by the Store methods here.
 */
#include "app/setup/system/system_pages.h"

#include <algorithm>

#include "app/setup/language_dialog.h"
#include "app/setup/system/system_sheet_pages.h"
#include "app/shell/system_settings.h"
#include "app/ui/language/lang_text.h"
#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"

namespace kep {
namespace {

// The unit numbers must agree with the values of the control record's unit, because Load casts
// that unit straight to the radio value.
constexpr int kInch = 0;
constexpr int kMillimetre = 1;
constexpr int kMil = 2;
constexpr int kMicrometre = 3;
/// The stage's read-out reports over a serial port of its own.
constexpr int kSerialReadOut = 2;
constexpr int kSerialPorts = 7;

}  // namespace

// The factor is kept for ScreenWidth, which scales the stored size for display.
CSystemPageBase::CSystemPageBase(double factor) : CSetupPage{TextId::System}, m_factor{factor} {}

// The names come from a function rather than a fixed list, so they can be asked for again after
// the language files change.
form::Item CSystemPageBase::LanguageChoice() {
    // The language files are chosen in a dialog that is kept out of sight.
    return Row{
        Choice(Id::Language, m_language, [] { return Lang().GetLanguageNames(); }),
        Button(Phrase{TextId::Add} + "/" + TextId::Remove, [this] { EditLanguageFiles(); })
            .Named(Phrase{"LanguageFiles"})
            .ShownIf(false),
    };
}

void CSystemPageBase::EditLanguageFiles() {
    CLanguageDlg languages;
    languages.DoModal();
    // The dialog may leave fewer languages than before, so the index is fitted to the new list:
    // with three left, index 4 becomes 2. An empty list gives an upper bound of 0 rather than -1,
    // since clamp needs its bounds in order.
    const int count = static_cast<int>(Lang().GetLanguageNames().size());
    m_language = std::clamp(m_language, 0, std::max(count - 1, 0));
}

// The radio values 0 and 1 are what Store casts to CoordinateMode, so they must match that type's
// values.
form::Item CSystemPageBase::CoordinateGroup() {
    return Group{TextId::Coordinate,
                 Column{Radio(Id::Cartesian, m_coordinate, 0), Radio(Id::Polar, m_coordinate, 1)}};
}

form::Item CSystemPageBase::ScreenWidth(const bool shown) {
    return Field(Id::ScreenWidth, m_monitorSize).Scale(m_factor).Digits(1).ShownIf(shown);
}

// The stored value is the position in this list, so reordering the entries would change the
// meaning of saved settings.
form::Item CSystemPageBase::ComputerChoice() {
    return Choice(TextId::Computer, m_computerType, {TextId::Desktop, TextId::Notebook});
}

void CSystemPageBase::Load(const SetupContext& context) {
    const CONTROL_STRUCT& control = context.engine.GetControl();
    const CSystemSettings& settings = context.settings;
    const int languages = static_cast<int>(Lang().GetLanguageNames().size());
    // A saved index may lie beyond the languages present now, so it is limited in the same way as
    // after the dialog.
    m_language = std::clamp(settings.general.language, 0, std::max(languages - 1, 0));
    m_unit = static_cast<int>(control.unit);
    m_angle = static_cast<int>(control.angleUnit);
    m_coordinate = static_cast<int>(control.coordinate);
    m_monitorSize = settings.optics.monitorSize;
    m_computerType = settings.general.computerType;
    m_resultPath = control.resultFolder;
    m_imagePath = control.imageFolder;
}

// Writes only the fields that both pages share; derived pages call it before storing their own.
void CSystemPageBase::Store(SetupContext& context) const {
    CONTROL_STRUCT& control = context.engine.GetControl();
    control.angleUnit = static_cast<AngleUnit>(m_angle);
    control.coordinate = static_cast<CoordinateMode>(m_coordinate);
    control.resultFolder = m_resultPath;
    control.imageFolder = m_imagePath;
    context.settings.optics.monitorSize = m_monitorSize;
    context.settings.general.computerType = m_computerType;
}

CSysSystemPage::CSysSystemPage(const SetupContext& context) : CSystemPageBase{context.factor} {
    const CSystemSettings& settings = context.settings;
    // Set before the layout is built, because the layout reads it to hide the screen width and the
    // image path.
    m_toolless = settings.Machine().MeasuresWithoutImage();
    // The operation choice appears for the inspection edition or for a machine with a run matrix;
    // either is enough.
    const bool operation =
        settings.typeCode == Edition::Inspection || settings.Machine().HasRunMatrix();
    SetLayout(Column{
        Row{
            Column{
                Form{LanguageChoice()},
                Group{TextId::Unit,
                      Grid{
                          Row{Radio("in", m_unit, kInch), Radio("mm", m_unit, kMillimetre)},
                          Row{Radio(Id::Mil, m_unit, kMil).EnabledIf(&m_milUm),
                              Radio(Id::Micrometre, m_unit, kMicrometre).EnabledIf(&m_milUm)},
                          Row{Check(Id::MilUm, m_milUm).OnChange([this] { OnMilUm(); })},
                      }},
                Group{EngineText::Angle,
                      Column{Radio(Id::Decimal, m_angle, 0), Radio(Id::Seconds, m_angle, 1),
                             Radio(Id::Arc, m_angle, 2)}},
                CoordinateGroup(),
            },
            Column{
                Form{
                    ScreenWidth(!m_toolless),
                    Field(Id::ProgramPath, m_programPath).Width(30),
                    Field(Id::ResultPath, m_resultPath).Width(30),
                    Field(Id::ImagePath, m_imagePath).Width(30).ShownIf(!m_toolless),
                    ComputerChoice(),
                    Choice(Id::Operation, m_operation,
                           {Id::Standard, "Custom1", "Custom2", "Custom3", "Custom4", "Custom5",
                            "Custom6", "Custom7", "Custom8", "Custom9"})
                        .ShownIf(operation),
                },
                Check(Id::Sound, m_sound),
                Check(Id::DualMonitor, m_dualMonitor),
                Stretch(),
            },
        },
    });
}

// Turning the option off disables the mil and micrometre radios, so a unit that is one of them
// falls back to inch. For example, unit 3 becomes 0, while millimetre, 1, stays.
void CSysSystemPage::OnMilUm() {
    if (!m_milUm && (m_unit == kMil || m_unit == kMicrometre))
        m_unit = kInch;
}

void CSysSystemPage::Load(const SetupContext& context) {
    CSystemPageBase::Load(context);
    const CSystemSettings& settings = context.settings;
    m_milUm = settings.system.unitMilUm != 0;
    // Needs both the unit from the base Load and the flag above. It corrects a loaded mil or
    // micrometre unit whose option is off, which would otherwise leave a disabled radio selected.
    OnMilUm();
    m_sound = settings.program.sound;
    m_dualMonitor = settings.system.dualMonitor;
    m_operation = settings.general.operation;
    m_programPath = context.engine.GetControl().programFolder;
}

void CSysSystemPage::Store(SetupContext& context) const {
    CSystemPageBase::Store(context);
    CSystemSettings& settings = context.settings;
    // The setting is a number while the check box is a bool; Load takes any value other than zero
    // as on.
    settings.system.unitMilUm = m_milUm ? 1 : 0;
    settings.program.sound = m_sound;
    settings.system.dualMonitor = m_dualMonitor;
    settings.general.operation = m_operation;
    context.engine.GetControl().programFolder = m_programPath;
}

CSysSystem1Page::CSysSystem1Page(const SetupContext& context) : CSystemPageBase{context.factor} {
    // Decided once, when the page is built. It governs both whether the port field is visible and
    // whether Store writes the port.
    m_portShown = context.motion.GetSetting(MotionSetting::ManualStage) == kSerialReadOut;
    SetLayout(Column{
        Row{
            Column{
                Form{LanguageChoice()},
                Group{TextId::Unit,
                      Column{Radio("in", m_unit, kInch), Radio("mm", m_unit, kMillimetre)}},
                CoordinateGroup(),
                Group{EngineText::Angle,
                      Column{Radio(Id::Decimal, m_angle, 0), Radio(Id::Seconds, m_angle, 1)}},
            },
            Column{
                Form{
                    Field(Id::FileName, m_fileName).Width(20),
                    Field(Id::DisplayDigit, m_digits).Spin(1, 10),
                    ScreenWidth(),
                    Field(Id::ResultPath, m_resultPath).Width(30),
                    Field(Id::ImagePath, m_imagePath).Width(30),
                    ComputerChoice(),
                    Choice(Id::DroSize, m_droSize, {TextId::Small, TextId::MediumSize}),
                    Choice(Id::Comport, m_interfacePort, SerialPorts(kSerialPorts))
                        .ShownIf(&m_portShown),
                },
                Stretch(),
            },
        },
    });
}

void CSysSystem1Page::Load(const SetupContext& context) {
    CSystemPageBase::Load(context);
    const CONTROL_STRUCT& control = context.engine.GetControl();
    m_fileName = control.resultFileName;
    // Both members start equal so that Store can tell whether the operator changed the digits.
    m_shownDigits = m_digits = control.resultDigits;
    m_interfacePort = context.motion.GetSetting(MotionSetting::InterfacePort);
    m_droSize = context.settings.display.droSize;
}

void CSysSystem1Page::Store(SetupContext& context) const {
    CSystemPageBase::Store(context);
    CONTROL_STRUCT& control = context.engine.GetControl();
    control.resultFileName = m_fileName;
    context.settings.display.droSize = m_droSize;
    // Unchanged digits leave the control record and the result template alone. Changing 4 to 5
    // writes 5 to both, which keeps the two in step.
    if (m_digits != m_shownDigits) {
        control.resultDigits = m_digits;
        context.engine.GetResultTemplate().SetDigit(m_digits);
    }
    // Without the serial read-out the port field is hidden, so the controller's setting is left as
    // it was.
    if (m_portShown)
        context.motion.SetSetting(MotionSetting::InterfacePort, m_interfacePort);
}

}  // namespace kep
