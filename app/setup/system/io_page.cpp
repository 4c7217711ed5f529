#include "app/setup/system/io_page.h"

#include <fmt/format.h>

#include "app/frames/machine/machine_watch.h"
#include "app/shell/system_settings.h"
#include "engine/core/control.h"
#include "engine/engine.h"

namespace kep {

CSysIOControlPage::CSysIOControlPage(const SetupContext&) : CSetupPage{"IO"} {
    std::vector<std::string> commands;
    for (const CIOObj& command : IOCommands())
        commands.emplace_back(command.name);
    SetLayout(Column{
        Form{
            Each(kButtons,
                 [this, commands](int n) {
                     const auto caption = [n] {
                         return fmt::format("{} {}", Tr(Id::PushButton), n + 1);
                     };
                     return Choice(caption, m_commands.at(n), commands)
                         .Named(Phrase(fmt::format("Button{}", n + 1)));
                 }),
            Row{Choice(Id::AdConversion, m_conversionType, {TextId::Force}),
                Field("ConversionValue", m_conversionValue).Digits(6).Unit("gm/V").Unlabelled()},
        },
        Stretch(),
    });
}

void CSysIOControlPage::Load(const SetupContext& context) {
    const auto& assigned = context.settings.program.ioCommandIndex;
    for (int n = 0; n < kButtons; ++n)
        m_commands.at(n) = assigned.at(n);
    const CONTROL_STRUCT& control = context.engine.GetControl();
    m_conversionType = control.adConversionType;
    m_conversionValue = control.adConversionValue;
}

void CSysIOControlPage::Store(SetupContext& context) const {
    auto& assigned = context.settings.program.ioCommandIndex;
    for (int n = 0; n < kButtons; ++n)
        assigned.at(n) = m_commands.at(n);
    CONTROL_STRUCT& control = context.engine.GetControl();
    control.adConversionType = m_conversionType;
    control.adConversionValue = m_conversionValue;
}

}  // namespace kep
