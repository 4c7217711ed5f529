#include "app/views/control_panel.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <QPainter>
#include <QPushButton>

#include "app/document/document.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/desktop/qt_picture.h"
#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/modes.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "platform/drawing/color.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 20;
constexpr int kStripHeight = 25;
constexpr int kTextLeft = 10;
constexpr int kTextTop = 2;
/// From this model on a run stops at Cancel without asking.
constexpr int kFirstModelCancellingAtOnce = 1000;
constexpr int kFirstModelWithEmergencyStop = 1000;

bool InEmergency(const CEngine& engine, int model) {
    const CMotion* motion = engine.Motion();
    return model >= kFirstModelWithEmergencyStop && motion &&
           motion->GetSetting(MotionSetting::EmergencyStop) > 0;
}

}  // namespace

CFeatureView::CFeatureView(CKEDoc& document)
    : m_document{document}, m_stepper{document.Engine(), *this} {
    setAutoFillBackground(false);
    setMinimumHeight(kStripHeight);
    m_buttons.resize(static_cast<int>(Button::Count));
    Make(Button::Cancel, TextId::Cancel);
    Make(Button::Go, TextId::Continue);
    Make(Button::Done, TextId::Finish);
    Make(Button::Next, TextId::Next);
    Make(Button::Pause, TextId::Pause);
    Make(Button::Previous, TextId::Previous);
    Make(Button::Modify, TextId::Modify);
    Make(Button::Test, TextId::Test);
    Make(Button::FinishMove, TextId::FinishMove);

    // A line that waits for the machine can still be paused or given up.
    AcceptInputWhileWaiting(ButtonOf(Button::Pause));
    AcceptInputWhileWaiting(ButtonOf(Button::Cancel));
    connect(&ButtonOf(Button::Cancel), &QPushButton::clicked, [this] { OnCancel(); });
    connect(&ButtonOf(Button::Go), &QPushButton::clicked, [this] { OnGo(); });
    connect(&ButtonOf(Button::Done), &QPushButton::clicked, [this] { OnDone(); });
    connect(&ButtonOf(Button::Pause), &QPushButton::clicked, [this] { m_stepper.Pause(); });
    connect(&ButtonOf(Button::Next), &QPushButton::clicked, [this] { m_stepper.Next(); });
    connect(&ButtonOf(Button::Previous), &QPushButton::clicked, [this] { m_stepper.Previous(); });
    connect(&ButtonOf(Button::FinishMove), &QPushButton::clicked,
            [this] { m_stepper.FinishMove(); });
    connect(&ButtonOf(Button::Modify), &QPushButton::clicked, [this] {
        m_document.Engine().Modify(false);
        UpdateOtherViews(Hint::Overlay);
        update();
    });
    connect(&ButtonOf(Button::Test), &QPushButton::clicked, [this] {
        m_document.Engine().ProcessTool();
        m_document.UpdateAllViews(Hint::ToolTested);
    });

    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, [this] { m_stepper.OnTimer(); });
    AddCommandRows();
}

CFeatureView::~CFeatureView() {
    m_timer.stop();
}

QPushButton& CFeatureView::Make(Button button, TextId caption) {
    auto* widget = new QPushButton{ToQtCaption(Tr(caption)), this};
    widget->setObjectName(ToQt(Phrase{caption}.Name()));
    widget->hide();
    m_buttons[static_cast<int>(button)] = widget;
    return *widget;
}

void CFeatureView::AddCommandRows() {
    const auto idle = [this] {
        const CEngine& engine = m_document.Engine();
        return engine.GetMode() == WorkMode::Idle && engine.GetTotal() > 0;
    };
    const auto inRun = [this] { return m_document.Engine().GetMode() == WorkMode::Run; };
    AddCommands({
        {CommandId::Run, [this] { StartRun(RunType::Production); }, idle},
        {CommandId::RunStep, [this] { StartRun(RunType::Step); }, idle},
        // The keys of the panel reach it through these while a program waits for the machine.
        {.id = CommandId::PanelCancel, .run = [this] { OnCancel(); }, .whileWaiting = true},
        {.id = CommandId::PanelFinish, .run = [this] { OnDone(); }},
        {.id = CommandId::PanelContinue, .run = [this] { OnGo(); }, .enabled = inRun},
    });
}

bool CFeatureView::StartRun(RunType type) {
    CEngine& engine = m_document.Engine();
    if (engine.GetMode() != WorkMode::Idle)
        return false;
    engine.SetActiveSection(-1);
    engine.SetRunType(type);
    if (!engine.InitRun()) {
        if (CMotion* motion = engine.Motion())
            motion->StickOn();
        return false;
    }
    engine.SetRunLine(0);
    m_stepper.Start();
    update();
    return engine.GetMode() == WorkMode::Run;
}

// The buttons

void CFeatureView::OnGo() {
    if (m_document.Engine().GetMode() == WorkMode::Run)
        m_stepper.Go();
}

void CFeatureView::OnCancel() {
    CEngine& engine = m_document.Engine();
    engine.EnableShowToolDots(true);
    switch (engine.GetMode()) {
    case WorkMode::Run:
    case WorkMode::ManualRun: m_stepper.Cancel(); break;
    case WorkMode::Modify: EndModify(false); break;
    default:
        engine.EnableWaitManualMove(false);
        HideButtons();
        engine.SetMode(WorkMode::Idle);
        m_document.UpdateAllViews(Hint::Display);
        break;
    }
    if (CMotion* motion = engine.Motion())
        motion->StickOn();
    update();
}

void CFeatureView::OnDone() {
    CEngine& engine = m_document.Engine();
    engine.SetFeatureString({}, FeatureString::Title);
    if (engine.GetMode() == WorkMode::Modify) {
        EndModify(true);
        m_document.SetModifiedFlag();
    }
    if (CMotion* motion = engine.Motion())
        motion->StickOn();
    UpdateOtherViews(Hint::Overlay);
    const CSystemSettings& settings = m_document.Settings();
    if (settings.IsSmallModel() || settings.IsModelSeries1())
        m_document.SetModifiedFlag(false);
}

void CFeatureView::EndModify(bool keep) {
    CEngine& engine = m_document.Engine();
    const int line = engine.GetActiveLine();
    if (!keep)
        engine.EndModify(false);
    engine.SetMode(WorkMode::Idle);
    HideButtons();
    if (CMotion* motion = engine.Motion())
        motion->StickOn();
    if (m_updatesMeasurement)
        engine.UpdateMeas(line);
    m_document.UpdateAllViews(Hint::Everything, CHint{Hint::LineModified, line, line});
}

// The groups

void CFeatureView::HideButtons() {
    for (Button button : m_shown)
        ButtonOf(button).hide();
    m_shown.clear();
}

void CFeatureView::ShowGroup(std::initializer_list<Button> group, int scale) {
    HideButtons();
    m_shown.assign(group);
    m_scale = scale;
    LayoutButtons();
    for (Button button : m_shown)
        ButtonOf(button).show();
    update();
}

/// From the right edge, each button as wide as the others.
void CFeatureView::LayoutButtons() {
    const int width = kButtonWidth * m_scale;
    int left = this->width() - static_cast<int>(m_shown.size()) * width;
    for (Button button : m_shown) {
        ButtonOf(button).setGeometry(left, 0, width, kButtonHeight);
        left += width;
    }
}

void CFeatureView::Enable(Button button, bool on) {
    if (std::ranges::find(m_shown, button) != m_shown.end())
        ButtonOf(button).setEnabled(on);
}

void CFeatureView::ShowTeachControls() {
    // Finishing and continuing a teach belong to the document's teaching, which shows its own
    // controls until it has them here.
    HideButtons();
    update();
}

void CFeatureView::ShowModifyControls() {
    CEngine& engine = m_document.Engine();
    HideButtons();
    m_updatesMeasurement = false;
    const int line = engine.GetActiveLine();
    const CItem* item = engine.GetItem(line);
    if (!item)
        return;
    const bool several = item->m_arrName.size() > 1;
    switch (engine.IsKindofFeature(line)) {
    case StepCategory::Tool:
        m_updatesMeasurement = true;
        ShowGroup({Button::Test, Button::Modify, Button::Cancel, Button::Done});
        break;
    case StepCategory::Geometry: m_updatesMeasurement = true; [[fallthrough]];
    case StepCategory::Measurement:
        ShowGroup({Button::Modify, Button::Done, Button::Cancel, Button::Previous, Button::Next});
        break;
    default: return;
    }
    for (Button button : m_shown)
        ButtonOf(button).setEnabled(true);
    Enable(Button::Previous, false);
    Enable(Button::Next, several);
}

void CFeatureView::ShowWizardControls() {
    ShowGroup({Button::Done, Button::Cancel});
    Enable(Button::Done, false);
    Enable(Button::Cancel, true);
}

void CFeatureView::AwaitManualMove() {
    ShowGroup({Button::Cancel, Button::FinishMove}, 2);
}

void CFeatureView::ShowIdleControls() {
    HideButtons();
    update();
    m_document.UpdateAllViews(Hint::Display);
}

void CFeatureView::ResetToIdle() {
    HideButtons();
    m_document.ClearSelection();
    m_document.Engine().SetMode(WorkMode::Idle);
    update();
}

// What the stepper asks

RunOptions CFeatureView::Options() const {
    const CSystemSettings& settings = m_document.Settings();
    return {.inspection = settings.typeCode == 1,
            .dwell = Milliseconds{static_cast<long>(settings.program.delay * 1000)},
            .allowRunThread = false,
            .clearAt = settings.program.clearAt,
            .enterGoes = settings.general.mode == OperationMode::Matrix};
}

void CFeatureView::SetTimer(std::optional<Milliseconds> period) {
    if (!period) {
        m_timer.stop();
        return;
    }
    m_timer.start(static_cast<int>(period->count()));
}

void CFeatureView::ShowControls(const RunControls& controls) {
    using enum RunControls::Group;
    switch (controls.group) {
    case None: HideButtons(); break;
    case Run:
        if (m_shown.size() != 5 || m_shown.front() != Button::Cancel)
            ShowGroup({Button::Cancel, Button::Go, Button::Pause, Button::Previous, Button::Next});
        Enable(Button::Cancel, true);
        Enable(Button::Go, controls.go);
        Enable(Button::Pause, controls.pause);
        Enable(Button::Previous, controls.previous);
        Enable(Button::Next, controls.next);
        break;
    case ManualMove: AwaitManualMove(); break;
    case Modify:
        Enable(Button::Previous, controls.previous);
        Enable(Button::Next, controls.next);
        break;
    }
    update();
}

void CFeatureView::UpdateViews(RunUpdate update, std::optional<LineChange> lines) {
    std::optional<CHint> hint;
    if (lines)
        hint = CHint{Hint::ActiveLineMoved, lines->from, lines->to};
    m_document.UpdateAllViews(static_cast<Hint>(update), hint, this);
    this->update();
}

void CFeatureView::Request(WindowRequest request) {
    switch (request) {
    case WindowRequest::RepaintStatus: update(); break;
    case WindowRequest::RepaintProgramList: m_document.InvalidateView(Pane::Program); break;
    case WindowRequest::ShowToolPanel: m_document.UpdateAllViews(Hint::ToolChanged); break;
    case WindowRequest::FinishRun:
        m_document.UpdateAllViews(Hint::Display);
        m_document.FinishRun();
        update();
        break;
    // The image, the lights and the lens follow the hints that go with these.
    default: break;
    }
}

bool CFeatureView::ConfirmCancel() {
    return m_document.Settings().model >= kFirstModelCancellingAtOnce ||
           ShowMessage(Tr(TextId::AskStopProgram), Buttons::YesNo) == Answer::Yes;
}

// The status line

std::string CFeatureView::StatusText() const {
    const CEngine& engine = m_document.Engine();
    const CSystemSettings& settings = m_document.Settings();
    const CONTROL_STRUCT& control = engine.GetControl();
    const int digits = control.displayDigits;
    if (InEmergency(engine, settings.model))
        return "Emergency button";
    if (engine.GetMode() == WorkMode::ToolWizard)
        return fmt::sprintf("%s = %d", Tr(CommandId::FindTool), engine.GetToolWizardTotal());
    if (engine.GetRunFlag())
        return {};
    switch (engine.GetMode()) {
    case WorkMode::Teach: {
        std::string picks = engine.GetFeatureString(FeatureString::Picks);
        return picks.empty() ? engine.GetFeatureString(FeatureString::Title) : picks;
    }
    case WorkMode::Pick: return engine.GetFeatureString(FeatureString::Title);
    default: break;
    }
    if (engine.IfWaitManualMove()) {
        // The target is kept in inches and machine coordinates; the operator reads display units.
        const CDPoint target = engine.GetTargetPoint() * control.unitFactor;
        const std::string where = GetTextEntry(EngineText::MoveStageTo);
        return engine.GetAxes() == 2
                   ? fmt::sprintf("%s (%.*f, %.*f)", where, digits, target.x, digits, target.y)
                   : fmt::sprintf("%s (%.*f, %.*f, %.*f)", where, digits, target.x, digits,
                                  target.y, digits, target.z);
    }
    if (engine.GetMode() == WorkMode::Run) {
        std::string counters;
        const int repeats = engine.GetRepeatTotal();
        if (repeats > 1)
            counters = fmt::sprintf("%s: %d, %d", Tr(Id::RunIndex), repeats, m_stepper.RunIndex());
        if (engine.IfInLoop())
            counters += fmt::sprintf("%s%s: %s", counters.empty() ? "" : "     ",
                                     Tr(Id::LoopNumber), engine.GetLoopString());
        const std::string title = engine.GetFeatureString(FeatureString::Title);
        return counters.empty() ? title : counters + (title.empty() ? "" : "   " + title);
    }
    if (engine.GetMode() == WorkMode::Idle && engine.GetTotal() > 0) {
        const int line = engine.GetActiveLine();
        return fmt::sprintf("%d : %d   %s", engine.GetTotal(), line + 1,
                            const_cast<CEngine&>(engine).GetItemString(line));
    }
    return {};
}

void CFeatureView::paintEvent(QPaintEvent*) {
    const CSystemSettings& settings = m_document.Settings();
    QPainter painter{this};
    painter.fillRect(rect(), ToQt(Color::FromStored(settings.display.featureBkColor)));
    const bool emergency = InEmergency(m_document.Engine(), settings.model);
    painter.setPen(emergency ? QColor{255, 0, 0}
                             : ToQt(Color::FromStored(settings.display.featureTextColor)));
    const int right = m_shown.empty() ? width() : ButtonOf(m_shown.front()).x() - 2;
    const QRect text{kTextLeft, kTextTop, std::max(0, right - kTextLeft), height() - kTextTop};
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQt(StatusText()));
}

void CFeatureView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutButtons();
}

void CFeatureView::OnUpdate(Hint, const std::optional<CHint>&) {
    update();
}

}  // namespace kep
