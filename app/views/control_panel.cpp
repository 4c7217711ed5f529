/*
 * Shows one group of buttons at a time at the right edge of the strip and passes their clicks to
 * the document, the engine or the run stepper. The Show functions choose a group through
 * ShowGroup, which records it in m_shown; hiding, layout and enabling all work from that record.
 * RefreshButtons then sets the enabled states from the engine's mode, and runs again on each view
 * update. The stepper is driven by m_timer and calls back through the RunListener interface.
 * Operation and focus buttons stand apart from the groups, at fixed places from the left edge.
 */
#include "app/views/control_panel.h"

#include <QContextMenuEvent>
#include <QPushButton>

#include "app/document/context_menus.h"
#include "app/document/document.h"
#include "app/frames/main_frame.h"
#include "app/shell/system_settings.h"
#include "app/ui/desktop/application.h"
#include "app/ui/language/phrase.h"
#include "app/ui/qt_text.h"
#include "devbase/motion/motion.h"
#include "engine/core/control.h"
#include "engine/core/handlers/feature.h"
#include "engine/core/item_bits.h"
#include "engine/core/records/item.h"
#include "engine/engine.h"
#include "engine/tools/finders/tool_types.h"

namespace kep {
namespace {

constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 20;
constexpr int kStripHeight = 25;
constexpr int kOperationWidth = 80;
constexpr int kOperationHeight = 20;
constexpr int kFocusButtonWidth = 70;
constexpr int kFocusButtonHeight = 30;
/// The panel mode of `General/Operation`, with its own buttons for the run matrix.
constexpr int kPanelOperation = 2;
/// Codes of the focus drive, sent to its port.
constexpr int kFocusUpSlow = 8, kFocusUpFast = 10, kFocusUp = 6;
constexpr int kFocusDownSlow = 9, kFocusDownFast = 11, kFocusDown = 7;
constexpr int kFocusStop = 8, kFocusAuto = 4;

// Must follow the order of the Button enum up to Pos, since the index serves both. The
// static_assert in MakeButtons compares only the number, so two swapped entries would still
// compile.
constexpr TextId kCaptions[] = {
    TextId::Add,     TextId::Cancel, TextId::Continue, TextId::Finish, TextId::Duplicate,
    TextId::Measure, TextId::New,    TextId::Next,     TextId::Pause,  TextId::Previous,
    TextId::Remove,  TextId::Reset,  TextId::Test,     TextId::Modify, TextId::FinishMove,
};

// Indexed by Operation, so the order must match that enum. These captions also serve as object
// names and are not translated.
constexpr const char* kOperationCaptions[] = {"Run", "Review", "Change", "Summary", "Slides"};

/// The only single button that sits at the left edge, on the smallest models of one edition.
bool SitsAtLeftEdge(const CSystemSettings& settings, std::size_t shown) {
    return settings.Machine().IsSmallImageOnly() && shown == 1;
}

/// The teach group offers a typed position on the middle models with a plain stage controller.
bool TeachesTypedPositions(const CSystemSettings& settings, const CMotion* motion) {
    // The motion pointer can be null, so it is tested before its type is asked for.
    return settings.Machine().HasManualStage() && motion && motion->GetType() == 0;
}

}  // namespace

// The stepper gets this view as its listener and reports back through the private RunListener
// overrides.
CFeatureView::CFeatureView(CKEDoc& document)
    : m_document{document}, m_stepper{document.Engine(), *this} {
    setObjectName("ControlStrip");
    setAutoFillBackground(false);
    setMinimumHeight(kStripHeight);
    MakeButtons();
    MakeOperationButtons();
    MakeFocusButtons();
    // The timer repeats, so each timeout steps the run again until the timer is stopped or set
    // anew.
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, [this] { m_stepper.OnTimer(); });
    connect(&m_noticeWatch, &QTimer::timeout, this, &CFeatureView::EndNoticeOnceItsMomentIsPast);
    AddCommandRows();
}

// No tick may reach the stepper once the view is being taken down.
CFeatureView::~CFeatureView() {
    m_timer.stop();
}

void CFeatureView::MakeButtons() {
    static_assert(std::size(kCaptions) == static_cast<std::size_t>(Button::Pos));
    for (std::size_t i = 0; i < std::size(kCaptions); ++i) {
        auto* widget = new QPushButton{ToQtCaption(Tr(kCaptions[i])), this};
        // The object name is taken from the phrase's name and not from the caption, and
        // RetranslateTexts does not touch it.
        widget->setObjectName(ToQt(Phrase{kCaptions[i]}.Name()));
        widget->hide();
        m_buttons[i] = widget;
    }
    // Made apart from the loop because its caption has no entry in kCaptions; RetranslateTexts
    // passes it by for the same reason.
    auto* pos = new QPushButton{"POS", this};
    pos->setObjectName("POS");
    pos->hide();
    m_buttons[static_cast<int>(Button::Pos)] = pos;
    // A line that waits for the machine can still be paused or given up.
    AcceptInputWhileWaiting(ButtonOf(Button::Pause));
    AcceptInputWhileWaiting(ButtonOf(Button::Cancel));
    // The view is the context object, so Qt drops these connections when the view is destroyed.
    const auto on = [this](Button button, auto action) {
        connect(&ButtonOf(button), &QPushButton::clicked, this, action);
    };
    // Clicks that step a run go straight to m_stepper, and simple ones to the document or engine.
    // The On functions hold what needs more than one call.
    on(Button::Add, [this] { OnAdd(); });
    on(Button::Cancel, [this] { OnCancel(); });
    on(Button::Go, [this] { OnGo(); });
    on(Button::Done, [this] { OnDone(); });
    on(Button::Duplicate, [this] { OnDuplicate(); });
    on(Button::Measure, [this] { OnMeasure(); });
    on(Button::New, [this] { m_document.InsertStep(StepKind::Tool, 1); });
    on(Button::Next, [this] { m_stepper.Next(); });
    on(Button::Pause, [this] { m_stepper.Pause(); });
    on(Button::Previous, [this] { m_stepper.Previous(); });
    on(Button::Remove, [this] { OnRemove(); });
    on(Button::Reset, [this] { m_document.Engine().ResetTool(); });
    on(Button::Test, [this] { OnTest(); });
    on(Button::Modify, [this] { OnModify(); });
    on(Button::FinishMove, [this] { m_stepper.FinishMove(); });
    on(Button::Pos, [this] { OnPos(); });
}

/// During an emergency stop the strip only says so.
void CFeatureView::RetranslateTexts() {
    const CMotion* motion = m_document.Engine().Motion();
    // A machine without motion control has no emergency stop to report, so it takes the ordinary
    // captions. From a setting of 1 upwards the captions stay as they are.
    if (!motion || motion->GetSetting(MotionSetting::EmergencyStop) < 1) {
        for (std::size_t i = 0; i < std::size(kCaptions); ++i)
            m_buttons[i]->setText(ToQtCaption(Tr(kCaptions[i])));
        // Null when the focus buttons were not made.
        if (m_focus)
            m_focus->setText(ToQtCaption(Tr(Id::Focus)));
    }
    update();
}

/// Made whatever the operation, which may change while the window is open; only the panel
/// operation shows them.
void CFeatureView::MakeOperationButtons() {
    for (int i = 0; i < static_cast<int>(Operation::Count); ++i) {
        auto* widget = new QPushButton{kOperationCaptions[i], this};
        widget->setObjectName(kOperationCaptions[i]);
        // Side by side from the left edge: the first at 0, the fifth at 320, ending at 400.
        // Nothing moves them later.
        widget->setGeometry(i * kOperationWidth, 0, kOperationWidth, kOperationHeight);
        // RefreshButtons alone decides when they are visible.
        widget->hide();
        connect(widget, &QPushButton::clicked, this,
                [this, i] { OnOperation(static_cast<Operation>(i)); });
        m_operations[i] = widget;
    }
}

bool CFeatureView::HasFocusButtons() const {
    const CMotion* motion = m_document.Engine().Motion();
    return motion && motion->GetSetting(MotionSetting::ManualStage) == kManualWithFocusDrive;
}

/// Held, they drive the focus; Ctrl makes them slow and Shift fast.
void CFeatureView::MakeFocusButtons() {
    // Decided once, at construction: a setting that changes later does not make the buttons.
    if (!HasFocusButtons())
        return;
    const auto make = [this](const QString& caption, int left) {
        auto* widget = new QPushButton{caption, this};
        widget->setObjectName(caption);
        widget->setGeometry(left, 0, kFocusButtonWidth, kFocusButtonHeight);
        return widget;
    };
    QPushButton* up = make("Up", 0);
    QPushButton* focus = m_focus = make(ToQtCaption(Tr(Id::Focus)), kFocusButtonWidth);
    QPushButton* down = make("Down", 2 * kFocusButtonWidth);
    const auto drive = [this](int slow, int fast, int normal) {
        // Asks for the keys as they are held at this moment, not as the last event left them. With
        // both held, Ctrl wins and the drive goes slow.
        const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
        OnFocusButton(keys & Qt::ControlModifier ? slow : keys & Qt::ShiftModifier ? fast : normal);
    };
    const auto stop = [this] {
        // Motion is fetched at each release and not captured, so the lambda holds no pointer that
        // could go stale. With OwnJogControl above 0 no stop code is sent.
        const CMotion* motion = m_document.Engine().Motion();
        if (motion && motion->GetSetting(MotionSetting::OwnJogControl) <= 0)
            OnFocusButton(kFocusStop);
    };
    connect(up, &QPushButton::pressed, this, [=] { drive(kFocusUpSlow, kFocusUpFast, kFocusUp); });
    connect(down, &QPushButton::pressed, this,
            [=] { drive(kFocusDownSlow, kFocusDownFast, kFocusDown); });
    connect(up, &QPushButton::released, this, stop);
    connect(down, &QPushButton::released, this, stop);
    // Auto focus takes a whole click, unlike Up and Down, which act for as long as they are
    // pressed.
    connect(focus, &QPushButton::clicked, this, [this] { OnFocusButton(kFocusAuto); });
}

void CFeatureView::OnFocusButton(int code) {
    // Checked again at every press, because the setting may have changed since the buttons were
    // made; it also rules out a null motion pointer.
    if (HasFocusButtons())
        m_document.Engine().Motion()->Outport(kFocusDrivePort, code, 1);
}

// Groups

/// The line and the right edge's text stand beside the buttons, so the whole strip is drawn again.
void CFeatureView::HideButtons() {
    // Only recorded buttons are hidden, so a button shown by any way other than ShowGroup would
    // stay on the strip.
    for (Button button : m_shown)
        ButtonOf(button).hide();
    m_shown.clear();
    update();
}

// The group reads from left to right, and scale multiplies the button width. Layout needs both
// stored first. Enabled states are not touched: a button keeps the state its last group left, so
// callers set what they rely on.
void CFeatureView::ShowGroup(std::initializer_list<Button> group, int scale) {
    HideButtons();
    m_shown.assign(group);
    m_scale = scale;
    LayoutButtons();
    for (Button button : m_shown)
        ButtonOf(button).show();
}

/// From the right edge, each button as wide as the others.
void CFeatureView::LayoutButtons() {
    const int width = kButtonWidth * m_scale;
    // A count of one is required here, so front() has an element to return.
    if (SitsAtLeftEdge(m_document.Settings(), m_shown.size())) {
        ButtonOf(m_shown.front()).setGeometry(0, 0, width, kFocusButtonHeight);
        return;
    }
    // In a strip 800 wide, five buttons of 80 start at 400, and two at scale 2 start at 480, each
    // 160 wide. If the group is wider than the strip, left goes negative and the first buttons are
    // cut off.
    int left = this->width() - static_cast<int>(m_shown.size()) * width;
    for (Button button : m_shown) {
        ButtonOf(button).setGeometry(left, 0, width, kButtonHeight);
        left += width;
    }
}

void CFeatureView::Enable(Button button, bool on) {
    // A button outside the current group is passed over, so RefreshButtons can name buttons that
    // only some groups contain.
    if (std::ranges::find(m_shown, button) != m_shown.end())
        ButtonOf(button).setEnabled(on);
}

void CFeatureView::EnableAll() {
    for (Button button : m_shown)
        ButtonOf(button).setEnabled(true);
}

void CFeatureView::ShowTeachControls() {
    m_notice.clear();
    CEngine& engine = m_document.Engine();
    if (const CSystemSettings& settings = m_document.Settings(); settings.IsSmallModel()) {
        // With Quick Pick on, a press enters the crosshair's hit, whichever tool the program's
        // current step had left in the picture.
        if (settings.vision.measurePicker > 0 && engine.GetToolID() != ToolType::Crosshair &&
            engine.GetToolID() != ToolType::Scan)
            engine.EditTool(ToolType::Crosshair);
        // ShowIdleControls calls the matching RestoreTools, when measurePicker is 1.
        engine.BackupTools();
        engine.SetToolEdgeType(0);
    }
    if (TeachesTypedPositions(m_document.Settings(), engine.Motion()))
        ShowGroup({Button::Pos, Button::Cancel, Button::Remove, Button::Done, Button::Go});
    else
        ShowGroup({Button::Cancel, Button::Remove, Button::Done, Button::Go});
    engine.EnableAddTeachItem(true);
    engine.EnableFinishTeach(false);
    engine.ClearSelection();
    // Lines already selected in the program are fed into the teach. The document's selection is
    // cleared only afterwards, because this loop reads it.
    for (const int line : m_document.GetSelectedLines())
        m_document.AddStepToTeach(line);
    m_document.ClearSelection();
    // Comes after the selected lines are added, so that Done and Go show what the engine allows
    // with them included.
    RefreshButtons();
    m_document.InvalidateView(Pane::Program);
}

void CFeatureView::ShowModifyControls() {
    CEngine& engine = m_document.Engine();
    // Hidden at the outset, so a step of no known category leaves the strip empty.
    HideButtons();
    m_updatesMeasurement = false;
    // A step modified during a run gets the stepping buttons, and neither saves the item nor
    // records the later measurements.
    if (engine.GetMode() == WorkMode::Run) {
        ShowGroup({Button::Done, Button::Modify, Button::Test, Button::Previous, Button::Next});
    } else {
        engine.SaveItem();
        // Taken before the operator can change anything, so the values are those from before the
        // modify.
        m_measuredBeforeModify = MeasuredAfter(engine, engine.GetActiveLine());
        switch (engine.IsKindofFeature(engine.GetActiveLine())) {
        case StepCategory::Tool:
            m_updatesMeasurement = true;
            ShowGroup({Button::Test, Button::Modify, Button::Cancel, Button::Done, Button::Reset});
            break;
        case StepCategory::Geometry:
        // Geometry and frame steps share the measurement's buttons but also set the flag, since
        // measurements may depend on them.
        case StepCategory::Frame: m_updatesMeasurement = true; [[fallthrough]];
        case StepCategory::Measurement:
            ShowGroup(
                {Button::Modify, Button::Done, Button::Cancel, Button::Previous, Button::Next});
            break;
        default: return;
        }
    }
    const CItem* item = engine.GetItem(engine.GetActiveLine());
    if (!item)
        return;
    EnableAll();
    // Stepping starts at the first name of the step, so there is nothing before it, and Next needs
    // at least two names. The tool group has neither button, and there both calls do nothing.
    Enable(Button::Previous, false);
    Enable(Button::Next, item->m_arrName.size() > 1);
    RefreshButtons();
}

void CFeatureView::ShowWizardControls() {
    ShowGroup({Button::Done, Button::Cancel});
    // There is nothing to finish yet. RefreshButtons enables Done once the wizard's total is above
    // zero.
    Enable(Button::Done, false);
    Enable(Button::Cancel, true);
    RefreshButtons();
}

void CFeatureView::ShowDuplicateControls() {
    // Two buttons at double width, 160 pixels each.
    ShowGroup({Button::Done, Button::Duplicate}, 2);
    EnableAll();
    RefreshButtons();
}

void CFeatureView::EndDuplicate() {
    HideButtons();
    // The document and the engine each keep a selection, and both have to be emptied.
    m_document.ClearSelection();
    m_document.Engine().ClearSelection();
    m_document.Engine().SetMode(WorkMode::Idle);
}

void CFeatureView::ShowPickControls() {
    ShowGroup({Button::Cancel, Button::Measure, Button::Remove});
    Enable(Button::Cancel, true);
    // Measure and Remove need a picked name; in pick mode RefreshButtons enables both as soon as
    // there is one.
    Enable(Button::Measure, false);
    Enable(Button::Remove, false);
    RefreshButtons();
    m_document.UpdateAllViews(Hint::Overlay);
}

void CFeatureView::EndPick() {
    HideButtons();
    m_document.ClearSelection();
    m_document.Engine().SetMode(WorkMode::Idle);
}

void CFeatureView::ShowBallToolControls() {
    ShowGroup({Button::Done});
    EnableAll();
    m_document.ShowToolPanel();
    m_document.Engine().GetControl().resumeMode = WorkMode::Idle;
}

void CFeatureView::EndBallTool() {
    CEngine& engine = m_document.Engine();
    HideButtons();
    engine.SetMode(WorkMode::Idle);
    // The value-initialised tool type takes the place of the ball tool.
    engine.EditTool(ToolType{});
    m_document.MainFrame().ArrangeWindows();
    m_document.UpdateAllViews(Hint::Overlay);
}

void CFeatureView::AwaitManualMove() {
    // FinishMove hands control back to the stepper once the operator has moved the stage by hand.
    ShowGroup({Button::Cancel, Button::FinishMove}, 2);
    m_document.ShowToolPanel();
}

// Changes only what is shown: the engine's mode is left alone, unlike in ResetToIdle.
void CFeatureView::ShowIdleControls() {
    const CSystemSettings& settings = m_document.Settings();
    if (settings.IsSmallModel() && settings.vision.measurePicker == 1)
        m_document.Engine().RestoreTools();
    HideButtons();
    m_document.UpdateAllViews(Hint::Display);
    if (settings.Machine().ArrangesWindowsForTeach())
        m_document.MainFrame().ArrangeWindows();
}

void CFeatureView::ResetToIdle() {
    CEngine& engine = m_document.Engine();
    HideButtons();
    m_document.ClearSelection();
    // The wizard is ended as well as the mode, because RefreshButtons asks for it separately and
    // would otherwise go by its rules in the next teach.
    engine.ClearToolWizard();
    engine.SetMode(WorkMode::Idle);
}

/// What the engine allows now.
void CFeatureView::RefreshButtons() {
    const CEngine& engine = m_document.Engine();
    const CSystemSettings& settings = m_document.Settings();
    // All three must hold, so the row disappears as soon as the engine leaves idle.
    const bool operationsShown = settings.general.operation == kPanelOperation &&
                                 settings.general.mode == OperationMode::Matrix &&
                                 engine.GetMode() == WorkMode::Idle;
    for (QPushButton* button : m_operations)
        button->setVisible(operationsShown);
    const bool wizard = engine.IfToolWizard();
    switch (engine.GetMode()) {
    case WorkMode::Teach:
        // Within a teach, a tool wizard counts its own tools instead of the taught names. The
        // break leaves the switch, so the rules below cannot override these states.
        if (wizard) {
            Enable(Button::Remove, engine.GetToolWizardTotal() > 0);
            Enable(Button::Done, engine.GetToolWizardTotal() > 0);
            Enable(Button::Add, false);
            Enable(Button::New, false);
            break;
        }
        Enable(Button::Remove, engine.GetNameArraySize() > 0);
        Enable(Button::Add, engine.CanAddTeachItem());
        Enable(Button::New, engine.CanAddTeachItem());
        Enable(Button::Done, engine.CanFinishTeach());
        Enable(Button::Go, engine.CanFinishTeach());
        // New depends on the kind of the active step and is off when the active line holds none.
        if (const CItem* item = engine.GetItem(engine.GetActiveLine()))
            Enable(Button::New, engine.IsInTeachMask(item->m_dwKind));
        else
            Enable(Button::New, false);
        break;
    case WorkMode::Pick:
        Enable(Button::Remove, engine.GetNameArraySize() > 0);
        Enable(Button::Measure, engine.GetNameArraySize() > 0);
        break;
    case WorkMode::ToolWizard:
        Enable(Button::Remove, engine.GetToolWizardTotal() > 0);
        Enable(Button::Done, engine.GetToolWizardTotal() > 0);
        break;
    default: break;
    }
    update();
}

// Neither the hint nor the lines matter, since all states are read afresh from the engine.
void CFeatureView::OnUpdate(Hint, const std::optional<CHint>&) {
    RefreshButtons();
}

void CFeatureView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The group is anchored to the right edge and has to move with the width.
    LayoutButtons();
}

void CFeatureView::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is placed in screen coordinates, hence the global position.
    ShowContextMenu(ContextMenu::SecondFeature, {event->globalPos().x(), event->globalPos().y()});
}

}  // namespace kep
