// The control strip over the program: the buttons of the run, of a manual move and of a step being
// modified, and one line that says what the engine is doing. A run is stepped from its timer
// by the engine's RunStepper, the same protocol that the engine's tests drive.
#pragma once

#include <QTimer>
#include <QWidget>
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
    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;

    /// Starts the program from its first line, or steps it, as the run commands ask.
    bool StartRun(RunType type);
    const RunStepper& Stepper() const { return m_stepper; }

    // ControlStripRole
    void OnRunStart() override {
        m_stepper.Start();
        update();
    }
    void ShowTeachControls() override;
    void ShowModifyControls() override;
    void ShowWizardControls() override;
    void AwaitManualMove() override;
    void ShowIdleControls() override;
    void ResetToIdle() override;

    /// What the status line says now.
    std::string StatusText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Button { Cancel, Go, Done, Next, Pause, Previous, Modify, Test, FinishMove, Count };

    // RunListener
    RunOptions Options() const override;
    void SetTimer(std::optional<Milliseconds> period) override;
    void ShowControls(const RunControls& controls) override;
    void UpdateViews(RunUpdate update, std::optional<LineChange> lines) override;
    void Request(WindowRequest request) override;
    bool ConfirmCancel() override;

    QPushButton& Make(Button button, TextId caption);
    QPushButton& ButtonOf(Button button) const { return *m_buttons[static_cast<int>(button)]; }
    void ShowGroup(std::initializer_list<Button> group, int scale = 1);
    void HideButtons();
    void LayoutButtons();
    void Enable(Button button, bool on);

    void OnCancel();
    void OnDone();
    void OnGo();
    void EndModify(bool keep);
    void AddCommandRows();

    CKEDoc& m_document;
    RunStepper m_stepper;
    QTimer m_timer;
    std::vector<QPushButton*> m_buttons;
    std::vector<Button> m_shown;
    int m_scale = 1;
    /// The step being modified was a tool or a geometric step, whose measurements follow it.
    bool m_updatesMeasurement = false;
};

}  // namespace kep
