/*
 * Draws the current step's texts and runs the form that carries output, delay and averaging
 * choices between the operator and the engine. The form holds no settings of its own: its members
 * mirror the engine's control structure and one field of the program settings. Load copies them in
 * and Store copies them back, so the two must treat each field alike. Both do nothing until the
 * first update outside a run has set m_loaded.
 */
#include "app/views/run_views.h"

#include <QFontDatabase>
#include <QPainter>
#include <charconv>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/views/setup_texts.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr int kMargin = 10;
// This is one bit of outputFile. The other bits of that field mean something else and must survive
// a change of the switch.
constexpr int kFileSwitchedOn = 0x100;
constexpr int kSpcOn = 1;
constexpr int kSpcExchangeFile = 2;
constexpr int kLeastAveraging = 1;
constexpr int kMostAveraging = 10;

/// The number at the start of the text, or 0 when there is none.
int Decimal(const std::string& text) {
    // The value stays 0 when from_chars finds no digits or the number does not fit an int. Leading
    // blanks are skipped by hand because from_chars does not skip them, and whatever follows the
    // digits is ignored: "  25 ms" gives 25.
    int value = 0;
    const char* begin = text.data();
    while (begin != text.data() + text.size() && *begin == ' ')
        ++begin;
    std::from_chars(begin, text.data() + text.size(), value);
    return value;
}

}  // namespace

CRunView::CRunView(CKEDoc& document) : m_document{document} {
    setObjectName("RunView");
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void CRunView::paintEvent(QPaintEvent*) {
    QPainter painter{this};
    const int lineHeight = painter.fontMetrics().height();
    painter.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    DrawSetupTexts(painter, m_document.Engine(), kMargin, kMargin, lineHeight,
                   SetupLayout::Running);
}

CSettingView::CSettingView(CKEDoc& document) : m_document{document} {
    // The radio numbers 0 and 1 are the values that outputType takes. The last row of switches is
    // never shown, yet its members still pass through Load and Store.
    SetLayout(Column{
        Group{Id::Output,
              // The scope in the first column, the switches in the other two: the form stands
              // under the tool panel in a pane of 280 pixels, with no room for a third line.
              Grid{
                  Row{Radio(Id::Global, m_scope, 0), Check(Id::File, m_dataFile),
                      Check(Id::Excel, m_dde)},
                  Row{Radio(Id::ProgramOutput, m_scope, 1), Check(Id::Clipboard, m_clipboard),
                      Check(Id::AutoClearResults, m_autoClear)},
                  Row{Check(Id::Spc, m_spc).ShownIf(false),
                      Check(Id::Report, m_report).ShownIf(false),
                      Check(Id::Comport, m_comport).ShownIf(false)},
              }},
        Group{EngineText::ToolTitle,
              Grid{
                  Row{Field(Id::Delay, m_toolDelay).Unit("ms").Width(5),
                      Field(Id::DelayAfter, m_delayAfter).Unit("ms").Width(5)},
                  Row{Field(TextId::Averaging, m_averaging)
                          .Spin(kLeastAveraging, kMostAveraging)
                          .Width(5),
                      Check(Id::FastProcess, m_singleSnap).Span(2)},
              }},
        Group{TextId::Program,
              Grid{
                  Row{Check(Id::ShowRunTime, m_showRunTime),
                      Check(Id::SaveWithImage, m_saveWithImage)},
              }},
    });
}

CEngine& CSettingView::Engine() const {
    return m_document.Engine();
}

// Both conditions are needed: run mode with the run flag down does not count as running, and the
// form then loads again.
bool CSettingView::Running() const {
    return Engine().GetMode() == WorkMode::Run && Engine().GetRunFlag();
}

void CSettingView::OnUpdate(Hint, const std::optional<CHint>&) {
    if (Running())
        return;
    // Set before the reload, since Load returns at once while this is false.
    m_loaded = true;
    Reload();
}

void CSettingView::Load() {
    // Until its first update, and during a run, the form keeps what it shows.
    if (!m_loaded || Running())
        return;
    const CONTROL_STRUCT& control = Engine().GetControl();
    m_scope = control.outputType;
    m_clipboard = control.outputClipboard != 0;
    m_dde = control.outputDde != 0;
    m_dataFile = (control.outputFile & kFileSwitchedOn) != 0;
    // Only the lowest bit is tested: Store writes 2 even when the switch is off, so a test for
    // non-zero would read as on.
    m_spc = (control.outputSpc & kSpcOn) != 0;
    m_report = control.outputReport != 0;
    m_comport = control.outputComport != 0;
    m_autoClear = control.clearResults;
    m_showRunTime = m_document.Settings().program.showRunTime;
    m_saveWithImage = control.saveWithImage;
    m_singleSnap = control.singleSnap;
    m_toolDelay = std::to_string(control.toolDelay);
    m_averaging = std::to_string(control.averaging);
    m_delayAfter = std::to_string(control.toolDelayAfter);
}

void CSettingView::Store() {
    // Before the first load the members hold their defaults, and storing them would put -1 into
    // the output type and 0 into the delays.
    if (!m_loaded)
        return;
    CONTROL_STRUCT& control = Engine().GetControl();
    control.outputType = m_scope;
    // Sets or clears just the one bit: 0x103 becomes 0x003 when switched off and 0x103 again when
    // switched on.
    if (m_dataFile)
        control.outputFile |= kFileSwitchedOn;
    else
        control.outputFile &= ~kFileSwitchedOn;
    // The whole field is written anew, as 3 when on and 2 when off.
    control.outputSpc = (m_spc ? kSpcOn : 0) | kSpcExchangeFile;
    control.outputClipboard = m_clipboard ? 1 : 0;
    control.outputDde = m_dde ? 1 : 0;
    control.outputReport = m_report ? 1 : 0;
    control.outputComport = m_comport ? 1 : 0;
    control.singleSnap = m_singleSnap;
    control.clearResults = m_autoClear;
    control.saveWithImage = m_saveWithImage;
    // An emptied field is stored as 0.
    control.toolDelay = Decimal(m_toolDelay);
    control.averaging = Decimal(m_averaging);
    control.toolDelayAfter = Decimal(m_delayAfter);
    m_document.Settings().program.showRunTime = m_showRunTime;
}

}  // namespace kep
