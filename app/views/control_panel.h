// The control strip over the program: the buttons of the teach, of a step being modified, of the
// wizards and of the run, and one line that says what the engine is doing. A run is stepped from
// its timer by the engine's RunStepper, the same protocol that the engine's tests drive.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "app/document/view_roles.h"
#include "app/ui/language/ids.h"
#include "app/ui/views/view.h"
#include "engine/core/modes.h"
#include "engine/steps/stepper/run_stepper.h"

class QPushButton;

namespace kep {

class CKEDoc;

class CFeatureView : public QWidget, public View, public ControlStripRole, private RunListener {
public:
    explicit CFeatureView(CKEDoc& document);
    ~CFeatureView() override;

    QWidget& Widget() override { return *this; }
    /// Enables the buttons by what the engine allows now.
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;

    const RunStepper& Stepper() const { return m_stepper; }

    // ControlStripRole
    void OnRunStart() override {
        m_notice.clear();
        m_stepper.Start();
        update();
    }
    void ShowTeachControls() override;
    void ShowModifyControls() override;
    void ShowWizardControls() override;
    void AwaitManualMove() override;
    void ShowIdleControls() override;
    void ResetToIdle() override;
    void ToggleRun() override { m_stepper.ToggleRun(); }
    void RetranslateTexts() override;
    void ShowDuplicateControls() override;
    void EndDuplicate() override;
    void ShowPickControls() override;
    void EndPick() override;
    void ShowBallToolControls() override;
    void EndBallTool() override;
    /// A notice stands for its moment: until the operator's next command, or another step is
    /// made current or the program gains or loses one.
    void ShowNotice(std::string text) override;

    /// What the status line says now, and at its right edge.
    std::string StatusText() const;
    std::string RightEdgeText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// The grey level under the tool, or the magnification on the screen.
    std::string ReadingText() const;
    enum class Button {
        Add,
        Cancel,
        Go,
        Done,
        Duplicate,
        Measure,
        New,
        Next,
        Pause,
        Previous,
        Remove,
        Reset,
        Test,
        Modify,
        FinishMove,
        Pos,  ///< its caption is the same in every language
        Count
    };
    /// Those of the panel mode, along the left edge.
    enum class Operation { Run, Review, Change, Summary, Slides, Count };

    // RunListener
    RunOptions Options() const override;
    void SetTimer(std::optional<Milliseconds> period) override;
    void ShowControls(const RunControls& controls) override;
    void UpdateViews(RunUpdate update, std::optional<LineChange> lines) override;
    void Request(WindowRequest request) override;
    bool ConfirmCancel() override;

    void MakeButtons();
    void MakeOperationButtons();
    void MakeFocusButtons();
    QPushButton& ButtonOf(Button button) const { return *m_buttons[static_cast<int>(button)]; }
    void ShowGroup(std::initializer_list<Button> group, int scale = 1);
    void HideButtons();
    void LayoutButtons();
    void Enable(Button button, bool on);
    void EnableAll();
    bool HasFocusButtons() const;
    void RefreshButtons();

    // control_panel_buttons.cpp: what the buttons do outside a run
    void OnAdd();
    void OnCancel();
    void CancelWizard();
    void OnDone();
    void OnContinue();
    void OnRemove();
    void OnTest();
    void OnModify();
    void OnDuplicate();
    void OnMeasure();
    void OnGo();
    void OnPos();
    void OnOperation(Operation operation);
    void OnFocusButton(int code);
    /// The background and text colour of the strip.
    void OnColors();
    void EndModify(bool keep);
    void CommonEnd();
    void ResumeBallTool();
    void AddCommandRows();

    /// What a notice stands for.
    struct Moment {
        int commands = 0;
        int steps = 0;
        int line = 0;
        bool operator==(const Moment&) const = default;
    };
    Moment Now() const;
    void EndNoticeOnceItsMomentIsPast();

    CKEDoc& m_document;
    RunStepper m_stepper;
    std::string m_notice;
    Moment m_noticeMoment;
    /// While a notice stands, watches for its moment to pass, so that the line is painted anew.
    QTimer m_noticeWatch;
    QTimer m_timer;
    std::array<QPushButton*, static_cast<int>(Button::Count)> m_buttons{};
    std::array<QPushButton*, static_cast<int>(Operation::Count)> m_operations{};
    QPushButton* m_focus = nullptr;
    std::vector<Button> m_shown;
    int m_scale = 1;
    /// The step being modified was a tool or a geometric step, whose measurements follow it.
    bool m_updatesMeasurement = false;
    /// The actual values of each measurement after `line`, by line.
    static std::map<int, std::vector<double>> MeasuredAfter(const CEngine& engine, int line);
    /// The values of the measurements after the step being modified, as they stood when the
    /// modify began, by line.
    std::map<int, std::vector<double>> m_measuredBeforeModify;
    /// Whether the position typed for the teach group is also taught as a point.
    bool m_addPoint = false;
};

}  // namespace kep
