// The engine as the program runs it: with dialogs, views, pictures and a stage behind its hooks.
// Any thread may be the caller of a hook, so whatever opens a window or tells the views goes
// through OnDocument. The bodies lie in this folder, a file a topic.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/engine.h"

namespace kep {

class CKEDoc;
enum class CommandId : std::uint16_t;

class CAppEngine final : public CEngine {
public:
    /// Stops the threads, which call the hooks.
    ~CAppEngine() override;

    // Editing the program
    /// Sets the current step up again, and repaints the views that describe it. True, and the
    /// program marked changed, only when a dialog of the step was confirmed.
    bool Setup();
    bool DoSetup(SetupScope scope, CFeature& handler, CItem& item) override;
    bool DoModify(int index, CFeature& handler, CItem& item) override;
    bool Modify(bool reload) override;
    bool ModifyProgram() override;
    int FindItemLine(std::string_view text) override;
    std::string AssignItemName(NameSlot slot, bool unused = true) override;
    int AddFrame(CFrame frame) override;
    int DeleteFrame(std::string_view name) override;
    void UpdateFrame() override;

    // The operator
    bool IfPass(AccessLevel level) override;
    void DoContextMenu(Point screenPosition, int menu) override;
    bool EditLineSettings(const std::string& port, LineSettings& settings) override;
    void ShowProgressDlg(bool show) override;
    void UpdateProgressDlg(int position) override;
    void ShowPassFailMag(std::span<const CResult* const> results,
                         std::chrono::milliseconds shownFor) override;
    void ShowPromptMag(int packageType, int parameter, const std::string& text,
                       const std::string& second) override;
    bool HandleImageCommand(ImageCommand command) override;
    bool HandleProgramCommand(ProgramCommand command, const std::string& text) override;
    bool LoadProgramForPeer(const std::filesystem::path& file, std::string& refusal) override;
    std::string RefusalForPeer() override;
    std::string RunRefusalForPeer() override;

    // Running
    using CEngine::Run;
    bool Run(RUN_STRUCT& position) override;
    /// Whatever the line, runs the whole program as the Run command does. False when the run was
    /// refused.
    bool Run(int line) override;
    /// Runs the section of that number, counted from 1 and held to those there are; without
    /// sections the whole program.
    bool Run(std::string_view section) override;
    void SetHeader() override;
    /// Reads the run header's titles and values from the operator list. False when it is damaged.
    bool SetupTool() override;

    // The machine
    MoveType GetMoveType() const override;
    bool MoveStage(std::span<const double> position, Positioning positioning) override;
    bool MoveStage(int axis, double position, Positioning positioning) override;
    bool IfMoveDone() override { return true; }
    bool DoAreaScan(CFeature& handler, CItem& item, LASER_STRUCT& laser) override;
    /// During a run on a camera that records its own video, ties the frame shown to the position
    /// halfway through its grab. Reads the stage plainly, whatever `stable` says.
    bool ReadCurrentFlyPos(bool stable) override;

    // Drawing the tools
    void RepaintTool() override;
    void ToolDrawType(int) override {}
    void ToolDrawLineType(LineType) override {}
    void ToolDrawColor(int color) override;
    /// Shows how the program's measurements join their tools, over a running camera.
    void ToolDrawOthers(int what) override;

    // Pictures
    /// Shows a fresh frame of the camera with the tools, while the tools are drawn over the live
    /// video and a step is taught or run.
    void UpdateDisplay() override;
    void ShowNotice(const std::string& text) override;
    bool CreateImage(Size size) override;
    bool MergeImage(Rect tile) override;
    bool SaveImage(const std::string& name, SaveImageMode mode) override;
    bool ClearImage() override;
    void LiveImage(bool live) override;
    bool LoadImageA(int source, int index, const std::string& caption) override;
    bool DoVideoScan(CFeature& handler, CItem& item, LASER_STRUCT& laser) override;

    // Image analysis
    bool LoadPattern(std::uint16_t& index, const std::string& file) override;
    bool CapturePattern(std::uint16_t& index, Rect area) override;
    bool SavePattern(std::uint16_t index, const std::string& file) override;
    /// Fills the analysis picture from the camera, or empties it when the camera gives no frame.
    void IPCaptureImage() override;
    void IPSetROI(Rect region) override;
    Rect IPGetROI() override;
    void IPOCRInit(int mode) override;
    bool IPOCRProcess(int mode, std::string& text) override;
    void IPOCRClose() override;
    bool IPFBPMatchInit(int mode) override;
    bool IPFBPMatchSetPattern(const CDib& pattern) override;
    void IPFBPMatchSetAngle(double stepDegrees, double fromDegrees, double toDegrees) override;
    bool IPFBPMatchProcess(int mode) override;
    bool IPFBPMatchGetCoordinate(double& x, double& y) override;
    bool IPFBPMatchGetOrientation(double& angle) override;
    /// Also forgets the angle range, so that a search that sets none is not turned.
    void IPFBPMatchClose() override;
    bool IPNGCPMatchInit(int mode) override;
    bool IPNGCPMatchSetPattern(const CDib& pattern) override;
    bool IPNGCPMatchProcess(int mode) override;
    int IPNGCPMatchNumbers() override;
    int IPNGCPMatchHighestScoreNumbers() override;
    bool IPNGCPMatchGetCoordinate(int match, double& x, double& y) override;
    double IPNGCPMatchScare(int match) override;
    void IPNGCPMatchClose() override;

private:
    /// Runs `action` on the user-interface thread and waits for it; nothing without a document.
    void OnDocument(const std::function<void(CKEDoc&)>& action);
    /// False when the command is disabled.
    bool Send(CommandId command);
    void BeginToolModify(CFeature& handler, CItem& item);
    /// For a step that has nothing to be taught from.
    bool SetUpInstead(CFeature& handler, CItem& item);
    void StampRunHeader();

    /// Whether the last set-up reached a kind that has no dialog to open.
    bool m_setupOpenedNothing = false;
};

}  // namespace kep
