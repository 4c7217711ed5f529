// What the engine asks of the program around it: dialogs, prompts, progress and stage moves.
// With no such program every request is granted at once, and nothing is shown.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/core/facet.h"
#include "engine/core/modes.h"

namespace kep {

class CDocument;
class CFeature;
class CImageToolFeature;
struct CItem;
struct CResult;
class CTool;
struct LASER_STRUCT;
struct LineSettings;
struct Point;
enum class PrintCondition : std::uint16_t;

enum class SetupScope { OneStep = 0, SelectedSteps = 1 };
enum class Positioning { Absolute = 0, Relative = 1 };
enum class ImageCommand { Capture = 1, Copy = 2, Import = 3 };
enum class ProgramCommand { Run = 1 };

class HostHooks : public Facet<HostHooks> {
public:
    /// The host's document, which the engine only keeps for the host's hooks.
    void AssignDocument(CDocument* document) { m_document = document; }
    CDocument* GetDocument() const { return m_document; }

    // Dialogs. False means that the operator declined.
    virtual bool DoSetup(SetupScope scope, CFeature& handler, CItem& item);
    /// Lets the operator choose another item as the source at `index`.
    virtual bool DoModify(int index, CFeature& handler, CItem& item);
    virtual bool DoSetupTool(CImageToolFeature& tool);
    virtual bool SetupDDE();
    /// Lets the operator change the line settings of the serial port of that name.
    virtual bool EditLineSettings(const std::string& port, LineSettings& settings);
    /// A measurement has been set up to print under that condition.
    virtual void PrintSetup(PrintCondition) {}
    /// Teaches the current step again.
    virtual bool ModifyProgram();
    /// Lets the operator fill in the run header.
    virtual void SetHeader();
    virtual void DoContextMenu(Point screenPosition, int menu);

    // Messages
    virtual void ShowPassFailMag(std::span<const CResult* const> results,
                                 std::chrono::milliseconds shownFor);
    /// An instruction, with the picture of a package of that type, and a second line of text.
    virtual void ShowPromptMag(int packageType, int parameter, const std::string& text,
                               const std::string& second);
    virtual void ShowProgressDlg(bool show);
    virtual void UpdateProgressDlg(int position);
    virtual void UpdateDisplay();
    /// A line for the operator where no dialog is wanted: something refused or gone wrong.
    virtual void ShowNotice(const std::string& text);
    virtual void RepaintTool();

    // Notices and commands
    virtual bool AddNewFeature(CFeature& handler);
    virtual bool AddNewTool(CTool& tool);
    virtual bool HandleImageCommand(ImageCommand command);
    virtual bool HandleProgramCommand(ProgramCommand command, const std::string& text);
    /// Loads a part program that another program asked for, and shows it. False when it was not
    /// loaded, with the reason in `refusal`; nothing is asked, as nobody may be there to answer.
    virtual bool LoadProgramForPeer(const std::filesystem::path& file, std::string& refusal);
    /// Why another program may not load or run a program now, as it is told; empty when it may.
    /// Only an idle engine lets it.
    virtual std::string RefusalForPeer();
    /// The same for a run, which must also be one that the operator could start.
    virtual std::string RunRefusalForPeer();

    // The machine. Positions are inches, an entry an axis.
    virtual MoveType GetMoveType() const;
    virtual int GetVideoConfig() const;
    /// Start a move, and do not wait for it.
    virtual bool MoveStage(std::span<const double> position, Positioning positioning);
    virtual bool MoveStage(int axis, double position, Positioning positioning);
    virtual bool WaitMoveDone(std::span<const double> position);
    virtual bool DoAreaScan(CFeature& handler, CItem& item, LASER_STRUCT& laser);
    virtual bool DoVideoScan(CFeature& handler, CItem& item, LASER_STRUCT& laser);

private:
    CDocument* m_document = nullptr;
};

}  // namespace kep
