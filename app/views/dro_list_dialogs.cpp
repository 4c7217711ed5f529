/*
 * Turns position readings into lines of text, shows, prints, saves and sends them, and edits the
 * settings that decide what a line holds. DroListLine builds a line from one reading, with
 * ValueText putting each number into the operator's units; the list, the printout and the saved
 * file all use it, while sending passes the values one cell at a time. The options dialog unpacks
 * the stored bits into its fields in Load and packs them again in Store, so both must use the same
 * constants. Its constructor takes from the settings only which boxes to show, so Load has to fill
 * the fields before they mean anything.
 */
#include "app/views/dro_list_dialogs.h"
#include "app/document/printed_lines.h"

#include <fmt/printf.h>

#include "app/shell/system_settings.h"
#include "app/views/dro_view.h"
#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/color.h"
#include "platform/text/text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

// Bits of the settings.
constexpr int kOutputX = 1, kOutputY = 2, kOutputZ = 4;
// DroListLine tests the two size bits; the rotation bit is only loaded and stored in this code.
constexpr int kShowRotation = 1, kShowSize1 = 2, kShowSize2 = 4;
// CDroView::OutputRow reads the same stored number through constants of its own, so the values
// must stay equal in both places. A stored 5 means file and port.
constexpr int kClickFile = 1, kClickDde = 2, kClickPort = 4;

// Formats numbers to a fixed width so that the columns line up. It refers to the engine's control
// block and keeps no copy, so it must not outlive the engine.
class ValueText {
public:
    explicit ValueText(const CEngine& engine) : m_control{engine.GetControl()} {}

    std::string Length(double inches) const {
        // With 4 digits and a factor of 25.4, 1.5 gives 38.1000 with one blank before it, 8
        // characters in all.
        return fmt::sprintf("%*.*f", Width(), Digits(), inches * m_control.unitFactor);
    }
    std::string Angle(double degrees) const {
        // Any other angle unit is written as decimal degrees. In the form below only the degrees
        // are padded, so its width varies with the minutes and seconds.
        if (m_control.angleUnit != AngleUnit::DegreesMinutesSeconds)
            return fmt::sprintf("%*.*f", Width(), Digits(), degrees);
        const DegMinSec dms = degree_to_second(degrees);
        return fmt::sprintf("%4s°%d' %d\"", dms.DegreesText(), dms.minutes, dms.seconds);
    }
    std::string Of(double value, bool angle) const { return angle ? Angle(value) : Length(value); }

private:
    int Digits() const { return m_control.displayDigits; }
    // Four more than the decimals leaves room for the point and three characters before it: with 4
    // digits, -12.3456 just fits. A longer number widens the field and is not cut.
    int Width() const { return Digits() + 4; }

    const CONTROL_STRUCT& m_control;
};

}  // namespace

std::string DroListLine(const CEngine& engine, const CSystemSettings& settings,
                        const CResult& result) {
    const PositionReading reading = PositionReading::From(result);
    const ValueText text{engine};
    // A column is four characters wider than a value, which makes the gap to the next one: 12
    // against 8 with 4 digits.
    const int width = engine.GetControl().displayDigits + 8;
    const int axes = settings.motion.outputAxis;
    const int options = settings.display.droOptions;

    // An axis that is switched off takes no room, so without X the line begins with Y.
    std::string line = axes & kOutputX ? text.Length(reading.x) : std::string{};
    if (!line.empty())
        line = PadRight(line, static_cast<std::size_t>(width));
    // In a polar reading the second value is an angle and must not be multiplied by the length
    // factor.
    std::string next =
        axes & kOutputY ? text.Of(reading.y, reading.flags & PositionReading::kPolar) : "";
    // Y is padded only where a third axis can follow it; with two axes it ends this part of the
    // line.
    if (engine.GetAxes() > 2) {
        if (!next.empty())
            next = PadRight(next, static_cast<std::size_t>(width));
        line += next;
        if (axes & kOutputZ)
            line += text.Of(reading.z, reading.flags & PositionReading::kRotationShown);
    } else {
        line += next;
    }
    if (options & kShowSize1) {
        std::string size = text.Of(reading.size1, reading.size1IsAngle);
        if (options & kShowSize2)
            size = PadRight(size, static_cast<std::size_t>(width));
        line += "    " + size;
    }
    // The sizes are set off by four blanks once: Size 1 has already added them if it is shown, and
    // Size 2 brings its own only when it stands alone.
    if (options & kShowSize2)
        line += (options & kShowSize1 ? "" : "    ") + text.Of(reading.size2, reading.size2IsAngle);
    return line;
}

// The settings and the readings are referred to, not copied, so the caller must keep both alive as
// long as the dialog.
CDroDlg::CDroDlg(const CSystemSettings& settings, std::span<const CResult> readings)
    : CStepDialog{Id::Dro, DialogButtons::Close}, m_settings{settings}, m_readings{readings} {
    SetLayout(Column{
        List("Readings", m_line, Entries{[this] { return m_lines; }}).Lines(12).Unlabelled(),
        Row{
            Button(TextId::Save, [this] { OnSave(); }),
            Button(TextId::Print, [this] { OnPrint(); }),
            Button(TextId::Send, [this] { OnSend(); }).EnabledIf([this] {
                // The engine is tested first because the button's state may be asked for when none
                // is set.
                return m_engine && m_engine->IfDDEConnected(Conversation::Sheet);
            }),
            Stretch{},
        },
    });
}

void CDroDlg::OnInit() {
    // The lines cannot be made in the constructor, as they need the engine; without one, Lines
    // returns an empty list.
    m_lines = Lines();
}

std::vector<std::string> CDroDlg::Lines() const {
    std::vector<std::string> lines;
    if (!m_engine)
        return lines;
    for (const CResult& reading : m_readings)
        lines.push_back(DroListLine(*m_engine, m_settings, reading));
    return lines;
}

void CDroDlg::OnPrint() {
    // The lines are made anew here, so they follow the units in force now, not those when the
    // dialog opened. Printing, saving and sending all need the engine to be set.
    PrintOrComplain(*m_engine, Lines());
}

void CDroDlg::OnSave() {
    const auto file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = "Text Files (*.txt)|*.txt||",
        .defaultExtension = "txt",
    });
    // Without a chosen file nothing is written; an existing file is added to, not replaced.
    if (file)
        m_engine->SaveList(*file, SaveMode::Append, Lines());
}

void CDroDlg::OnSend() {
    const ValueText text{*m_engine};
    const int axes = m_settings.motion.outputAxis;
    for (const CResult& result : m_readings) {
        const PositionReading reading = PositionReading::From(result);
        // The position is set once for each reading, before any of its values is sent.
        m_engine->NewDDESetPos();
        for (int axis = 0; axis < m_engine->GetAxes(); ++axis) {
            // The shift is done before the &, so with axes 5, which is X and Z, Y is tested
            // against bit 2 and skipped. A skipped axis sends nothing, not even an empty cell.
            if (!(axes & 1 << std::min(axis, 2)))
                continue;
            const std::string value =
                axis == 0   ? text.Length(reading.x)
                : axis == 1 ? text.Of(reading.y, reading.flags & PositionReading::kPolar)
                            : text.Of(reading.z, reading.flags & PositionReading::kRotationShown);
            m_engine->DDEPokeCurCell(value, true);
        }
    }
}

CDroOptionsDlg::CDroOptionsDlg(int axes, const CSystemSettings& settings)
    : FormDialog{Id::Option}, m_axes{axes} {
    const int code = settings.typeCode;
    // In the inspection edition, and on machines that measure without an image, the size, stage
    // and rotation boxes are hidden.
    const bool plain = code == Edition::Inspection || settings.Machine().MeasuresWithoutImage();
    const bool stageOnly = settings.Machine().HasStage() && !plain;
    const bool rotation = m_axes >= 3 && code != Edition::Inspection && !plain;
    const bool port =
        settings.IsModelSeries2() || settings.IsModelSeries3() || settings.IsModelSeries4();
    const bool threeAxes = m_axes > 2;
    // The colours are read from the fields at each painting, so the sample shows what the swatches
    // hold at that moment.
    const auto sample = [this](Canvas& canvas) {
        const Size size = canvas.DeviceSize();
        canvas.Fill(Rect::Of(size), Color::FromStored(m_backColor));
        canvas.SetTextBackground(Color::FromStored(m_backColor));
        canvas.SetTextColor(Color::FromStored(m_absColor));
        canvas.Text({5, 5}, "ABS");
        canvas.SetTextColor(Color::FromStored(m_incColor));
        canvas.Text({size.width / 2 + 5, 5}, "INC");
    };
    SetLayout(Column{
        Group{Id::Output,
              Row{
                  Check("X", m_x),
                  Check("Y", m_y),
                  Check("Z/A", m_z).ShownIf(threeAxes),
                  Check("Size 1", m_size1).ShownIf(!plain),
                  Check("Size 2", m_size2).ShownIf(!plain),
              }},
        Row{
            Check(Id::ShowStageOnly, m_stageOnly).ShownIf(stageOnly),
            Check(Id::ShowRotation, m_rotation).ShownIf(rotation),
        },
        Group{Id::RightClick,
              Row{
                  Check(Id::File, m_dataFile),
                  Check(Id::Excel, m_dde),
                  Check(Id::Comport, m_comPort).ShownIf(port),
              }},
        Group{Id::Color,
              Form{
                  Swatch("ABS", m_absColor),
                  Swatch("INC", m_incColor),
                  Swatch(TextId::Background, m_backColor),
              }},
        Painted("Sample", {160, 40}, sample),
    });
}

void CDroOptionsDlg::Load(const CSystemSettings& settings) {
    const int axes = settings.motion.outputAxis;
    const int options = settings.display.droOptions;
    const int click = settings.display.droRClick;
    m_x = axes & kOutputX;
    m_y = axes & kOutputY;
    // With two axes the Z box is hidden, so a stored Z bit is not taken over.
    m_z = m_axes > 2 && (axes & kOutputZ);
    m_rotation = options & kShowRotation;
    m_size1 = options & kShowSize1;
    m_size2 = options & kShowSize2;
    // Only 1 means stage only; any other stored value shows as unticked and is written back as 0.
    m_stageOnly = settings.display.droSource == 1;
    m_dataFile = click & kClickFile;
    m_dde = click & kClickDde;
    m_comPort = click & kClickPort;
    m_absColor = settings.display.droAbsColor;
    m_incColor = settings.display.droIncColor;
    m_backColor = settings.display.droBkColor;
}

// Each number is built from nothing but the fields, so other bits it held are lost: X and Z ticked
// on three axes give 1 + 4 = 5. Hidden boxes are stored too, with the values that Load gave them,
// except Z, which is cleared on two axes.
void CDroOptionsDlg::Store(CSystemSettings& settings) const {
    settings.motion.outputAxis =
        (m_x ? kOutputX : 0) | (m_y ? kOutputY : 0) | (m_axes > 2 && m_z ? kOutputZ : 0);
    settings.display.droOptions =
        (m_rotation ? kShowRotation : 0) | (m_size1 ? kShowSize1 : 0) | (m_size2 ? kShowSize2 : 0);
    settings.display.droSource = m_stageOnly ? 1 : 0;
    settings.display.droRClick =
        (m_dataFile ? kClickFile : 0) | (m_dde ? kClickDde : 0) | (m_comPort ? kClickPort : 0);
    settings.display.droAbsColor = m_absColor;
    settings.display.droIncColor = m_incColor;
    settings.display.droBkColor = m_backColor;
}

}  // namespace kep
