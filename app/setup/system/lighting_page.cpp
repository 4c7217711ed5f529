/*
 * Builds the light controller's page and carries its values between the controls and three owners:
 * the motion controller, the system settings and the engine. Load copies them into the page's
 * members, the controls edit those members, and Store hands them back. Changes to kind, port or
 * fitted lights also raise m_changed, by which Store decides whether the motion controller writes
 * its profile.
 */
#include "app/setup/system/lighting_page.h"

#include "app/shell/system_settings.h"
#include "devbase/motion/motion.h"
#include "devbase/motion/motion_settings.h"
#include "engine/core/control.h"
#include "engine/engine.h"
#include "platform/files/installation.h"

namespace kep {
namespace {

constexpr int kLightPorts = 8;
constexpr int kPerProgram = 0;

/// The third kind of controller, where the motion controller has one.
std::vector<Phrase> LightTypes(const CMotion& motion) {
    // m_type is the position in this list, so the order matters: 0 stands for no controller, and
    // the optional third entry is type 2 whichever name it carries.
    std::vector<Phrase> types{TextId::NoTolerance, Id::Standard};
    if (motion.GetLightQuadTotal() <= 0)
        return types;
    const int features = motion.GetSetting(MotionSetting::LightFeatures);
    // The multi-channel flag is tested first and wins when a quadrant flag is set too. With none
    // of these flags the list stays at two entries.
    if (features & kMultiChannelLight)
        types.emplace_back("D/A");
    else if (features & (kQuadRingLight | kQuadrantLight))
        types.emplace_back("QUAD");
    return types;
}

}  // namespace

CSysLightingPage::CSysLightingPage(const SetupContext& context) : CSetupPage{TextId::Lighting} {
    const auto changed = [this] { m_changed = true; };
    // `light` picks the same place in m_fitted and m_names. Only the check box raises m_changed:
    // the name goes to the system settings, so a new name alone needs no profile written.
    const auto fitted = [this, changed](Phrase caption, int light) {
        return Row{Check(caption, m_fitted.at(light)).OnChange(changed),
                   Field(caption, m_names.at(light))
                       .Unlabelled()
                       .Width(12)
                       .Named(Phrase(caption) + "Name")}
            .EnabledIf([this] { return m_type > 0; });
    };
    const Phrase average = Phrase(TextId::Average) + " ";
    SetLayout(Row{
        Column{
            Form{
                Choice(Id::Type, m_type, LightTypes(context.motion)).OnChange(changed),
                Choice(Id::Comport, m_port, SerialPorts(kLightPorts))
                    .OnChange(changed)
                    .EnabledIf([this] { return m_type > 0; }),
            },
            fitted(Id::CoaxisLight, 0),
            fitted(Id::BackLight, 1),
            fitted(Id::SurfaceLight, 2),
            Form{
                Field(Id::Delay, m_delay).Unit("ms"),
                Field(Id::Scaling, m_scale).Spin(20, 100).Unit("%"),
                Choice(Id::Meter, m_meter,
                       {TextId::None, TextId::ToolCenter, average + Id::Center,
                        average + TextId::View}),
            },
            Stretch(),
        },
        Column{
            Group{TextId::Lighting,
                  Column{
                      Radio(Id::ProgramOutput, m_mode, kPerProgram),
                      Radio(Id::Global, m_mode, 1),
                      Radio(Id::ZoomControl, m_mode, 2),
                      Row{Field("x", m_slope).Digits(2).EnabledIf([this] {
                              // Slope and offset can be edited in per-program mode alone, yet
                              // Store writes them in every mode, so values set earlier survive a
                              // change of mode.
                              return m_mode == kPerProgram;
                          }),
                          Field("+", m_offset).Digits(2).EnabledIf([this] {
                              return m_mode == kPerProgram;
                          })},
                  }},
            Stretch(),
        },
    });
}

void CSysLightingPage::Load(const SetupContext& context) {
    const CMotion& motion = context.motion;
    const CSystemSettings& settings = context.settings;
    const CONTROL_STRUCT& control = context.engine.GetControl();
    m_type = motion.GetLightType();
    m_port = motion.GetLightPort();
    // The order top, bottom, auxiliary must match the indexes given to `fitted` in the constructor
    // and those used in Store.
    m_fitted = {motion.IfLightTop(), motion.IfLightBot(), motion.IfLightAux()};
    for (std::size_t n = 0; n < m_names.size(); ++n)
        m_names[n] = settings.lighting.sources.at(n);
    m_delay = context.engine.GetLightDelay();
    m_scale = settings.lighting.scale;
    m_mode = control.lightType;
    m_slope = control.lightSlope;
    m_offset = control.lightIntercept;
    m_meter = settings.system.showGrayScale;
    // The values now equal the controller's, so a Store without further edits leaves the profile
    // alone.
    m_changed = false;
}

void CSysLightingPage::Store(SetupContext& context) const {
    CMotion& motion = context.motion;
    CSystemSettings& settings = context.settings;
    CONTROL_STRUCT& control = context.engine.GetControl();
    motion.SetLightType(m_type, m_port);
    motion.EnableLightTop(m_fitted[0]);
    motion.EnableLightBot(m_fitted[1]);
    motion.EnableLightAux(m_fitted[2]);
    for (std::size_t n = 0; n < m_names.size(); ++n)
        settings.lighting.sources.at(n) = m_names[n];
    // Comes after the setters above, so that the motion controller already has the new kind, port
    // and lights when it writes its profile. An edit of the delay or the scaling does not lead
    // here.
    if (m_changed)
        motion.WriteProfile(Installation::Current().Settings());
    context.engine.SetLightDelay(m_delay);
    settings.lighting.scale = m_scale;
    settings.system.showGrayScale = m_meter;
    control.lightType = m_mode;
    control.lightSlope = m_slope;
    control.lightIntercept = m_offset;
}

}  // namespace kep
