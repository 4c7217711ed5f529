#include "app/setup/system/digital_io_page.h"

#include "engine/devices/digital_io.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

constexpr Size kLampArea{24, 24};
constexpr Rect kLamp{2, 2, 22, 22};

/// The fixed labels of the inputs or the outputs, or their editable names.
std::vector<std::string> Lines(CEngine& engine, bool outputs, std::string CPort::*text) {
    std::vector<std::string> texts;
    const int count = outputs ? engine.GetIOOutputCount() : engine.GetIOInputCount();
    for (int n = 0; n < count; ++n) {
        const CPort* line = outputs ? engine.GetIOOutput(n) : engine.GetIOInput(n);
        texts.push_back(line ? line->*text : std::string{});
    }
    return texts;
}

}  // namespace

CSysPIOPage::CSysPIOPage(const SetupContext& context)
    : CSetupPage{Id::DigitalIo}, m_engine{context.engine} {
    SetLayout(Row{
        Column{
            Group{
                Id::Input,
                Column{
                    Form{
                        Choice(Id::InputChannel, m_inputChannel,
                               Lines(m_engine, false, &CPort::m_strLabel))
                            .OnChange([this] { ShowInput(); }),
                        Field(Id::InputName, m_inputName),
                    },
                    Row{Button(Id::Read, [this] { ShowInput(); }),
                        Painted("Lamp", kLampArea, [this](Canvas& c) { PaintLamp(c); }), Stretch()},
                }},
            Stretch(),
        },
        Column{
            Group{Id::Output,
                  Column{
                      Form{
                          Choice(Id::OutputChannel, m_outputChannel,
                                 Lines(m_engine, true, &CPort::m_strLabel))
                              .OnChange([this] { ShowOutput(); }),
                          Field(Id::OutputName, m_outputName),
                      },
                      Row{Radio(Id::Low, m_outputLevel, 0), Radio(Id::High, m_outputLevel, 1)},
                      Button(Id::Write,
                             [this] { m_engine.WriteIOOutput(m_outputChannel, m_outputLevel); }),
                  }},
            Stretch(),
        },
    });
}

void CSysPIOPage::Load(const SetupContext& context) {
    m_inputNames = Lines(context.engine, false, &CPort::m_strName);
    m_outputNames = Lines(context.engine, true, &CPort::m_strName);
    m_shownInput = m_shownOutput = -1;
    ShowInput();
    ShowOutput();
}

void CSysPIOPage::Store(SetupContext& context) const {
    // Each edit holds the name of the line that it shows.
    std::vector<std::string> inputs = m_inputNames;
    std::vector<std::string> outputs = m_outputNames;
    if (m_shownInput >= 0)
        inputs.at(m_shownInput) = m_inputName;
    if (m_shownOutput >= 0)
        outputs.at(m_shownOutput) = m_outputName;
    for (int n = 0; n < static_cast<int>(inputs.size()); ++n)
        if (CPort* line = context.engine.GetIOInput(n))
            line->m_strName = inputs[n];
    for (int n = 0; n < static_cast<int>(outputs.size()); ++n)
        if (CPort* line = context.engine.GetIOOutput(n))
            line->m_strName = outputs[n];
}

void CSysPIOPage::ShowInput() {
    ShowChosen(m_inputNames, m_shownInput, m_inputChannel, m_inputName);
    ReadInput();
}

void CSysPIOPage::ShowOutput() {
    ShowChosen(m_outputNames, m_shownOutput, m_outputChannel, m_outputName);
}

void CSysPIOPage::ReadInput() {
    m_inputState = m_engine.ReadIOInput(m_inputChannel);
}

void CSysPIOPage::PaintLamp(Canvas& canvas) const {
    Canvas lamp = canvas;
    lamp.SetBrush(m_inputState > 0 ? std::optional<Brush>{Brush{kRed}} : std::nullopt);
    lamp.Ellipse(kLamp);
}

}  // namespace kep
