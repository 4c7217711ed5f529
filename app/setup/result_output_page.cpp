/*
 * Offers the destinations of results and translates between the page's members and the fields of
 * the control record. Load unpacks the record into the members to which the controls are bound,
 * and Store packs them again. Both rely on the same masks, so a change to the packing has to be
 * made in both.
 */
#include "app/setup/result_output_page.h"

#include "app/shell/system_settings.h"
#include "engine/core/control.h"

namespace kep {
namespace {

// outputFile packs two values: the low byte is the format choice and 256 says that the file is on.
// So 257 means the second format, switched on.
constexpr int kFileSwitchedOn = 256;
constexpr int kFileKindMask = 0xFF;
constexpr int kSpcOn = 1;
constexpr int kSpcExchangeFile = 2;

// None takes entry 0, which makes the chosen index equal to the port number: 3 is COM3.
form::Entries SerialPorts() {
    form::Entries::Texts ports{Tr(TextId::None)};
    for (int port = 1; port <= 8; ++port)
        ports.push_back("COM" + std::to_string(port));
    return ports;
}

}  // namespace

CFormatResultPage::CFormatResultPage(const CSystemSettings& settings) : FormPage{Id::Output} {
    const bool series3or4 = settings.IsModelSeries3() || settings.IsModelSeries4();
    const bool withReport = series3or4 || settings.IsModelSeries2();
    // Asked again while the page is open: choosing ProgramOutput disables the print choice and the
    // check boxes, but not the serial port number.
    const form::Condition global{[this] { return IsGlobal(); }};
    SetLayout(Column{
        Group{Id::Output,
              Column{
                  Row{Radio(Id::Global, m_source, 0), Radio(Id::ProgramOutput, m_source, 1)},
                  Form{Choice(TextId::Print, m_print,
                              {TextId::None, TextId::Fail, TextId::Pass, TextId::AllResults})
                           .EnabledIf(global)},
                  Grid{
                      Row{Check(Id::File, m_dataFile).EnabledIf(global),
                          Check(Id::Clipboard, m_clipboard).EnabledIf(global),
                          Check(Id::Excel, m_dde).EnabledIf(global)},
                      Row{Check(Id::Spc, m_spc).EnabledIf(global).ShownIf(series3or4),
                          Check(Id::Report, m_report).EnabledIf(global).ShownIf(withReport),
                          Row{Check(Id::Comport, m_comport).EnabledIf(global),
                              Choice(Id::SerialPortNumber, m_comportNumber, SerialPorts())
                                  .Unlabelled()}
                              .ShownIf(withReport)},
                  },
              }},
        Group{
            Id::FileName,
            Column{
                Row{Radio(Id::Assign, m_naming, 0), Radio(Id::ProgramName, m_naming, 1)},
                Form{
                    Field(Id::NameColumn, m_fileName).EnabledIf([this] { return m_naming == 0; }),
                    Choice(Id::Format, m_fileFormat, {Phrase{Id::Standard}, Phrase{"STATISTICA"}}),
                },
            }},
    });
}

void CFormatResultPage::Load(const CONTROL_STRUCT& control) {
    m_print = control.outputPrint;
    m_source = control.outputType;
    m_clipboard = control.outputClipboard != 0;
    m_dde = control.outputDde != 0;
    m_dataFile = (control.outputFile & kFileSwitchedOn) != 0;
    m_naming = control.fileNaming;
    m_fileName = control.resultFileName;
    m_spc = (control.outputSpc & kSpcOn) != 0;
    m_fileFormat = control.outputFile & kFileKindMask;
    m_report = control.outputReport != 0;
    m_comport = control.outputComport != 0;
    m_comportNumber = control.outputComportNumber;
}

// Load has to run first, because several members start at -1 and would be written as they are. An
// output that the model hides keeps its loaded value and is handed back.
void CFormatResultPage::Store(CONTROL_STRUCT& control) const {
    control.outputPrint = m_print;
    control.outputType = m_source;
    control.outputClipboard = m_clipboard ? 1 : 0;
    control.outputDde = m_dde ? 1 : 0;
    control.outputReport = m_report ? 1 : 0;
    control.outputComport = m_comport ? 1 : 0;
    control.outputComportNumber = m_comportNumber;
    control.fileNaming = m_naming;
    control.resultFileName = m_fileName;
    // The sum acts as a bitwise or as long as the format stays below 256.
    control.outputFile = m_fileFormat + (m_dataFile ? kFileSwitchedOn : 0);
    // Gives 3 with the box ticked and 2 without, and Load looks only at the lowest bit.
    control.outputSpc = (m_spc ? kSpcOn : 0) | kSpcExchangeFile;
}

}  // namespace kep
