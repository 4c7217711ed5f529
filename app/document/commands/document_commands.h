// The document's commands, a file and a function for each topic. A command that nobody takes on is
// disabled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/drawing/rect.h"

namespace kep {

class CEngine;
class CItem;
class CKEDoc;
enum class CommandId : std::uint16_t;
enum class RunType;
enum class TextId : std::uint16_t;
enum class ToolType : std::uint16_t;

/// The commonest rule for enabling a command.
bool IsEngineIdle();
/// The engine is idle and on line, and nothing holds the image view.
bool IsFree(const CKEDoc& doc);
/// The engine is idle and the image view compares nothing.
bool IsIdleWithPlainImage(const CKEDoc& doc);
/// An idle program with steps, which neither a mode of the image view nor the want of a machine
/// keeps from running.
bool IsFreeToRun(const CKEDoc& doc);
/// Why the engine is not idle: a run, or a step taught or edited; none when it is.
std::optional<TextId> WhyNotIdle(const CEngine& engine);
/// Why the Run command may not start the program now; none when it may.
std::optional<TextId> WhyNotRun(const CKEDoc& doc);
/// The operator keeps the stage when the run does not start.
bool StartRun(CKEDoc& doc, RunType type);

/// Replaces the program with a text program, after the save question; false when it was kept or
/// the file did not load.
bool OpenPart(CKEDoc& doc, const std::filesystem::path& file, bool showInstruction);

/// The Tool menu's command that takes up a tool of this type, if the menu has one.
std::optional<CommandId> ToolCommandOf(ToolType type);

/// The image tool of a step, or of the first of its sources that is one; 0 for none.
std::uint32_t ToolOfStep(const CEngine& engine, const CItem& item);
/// Makes the current step's tool the one that the picture and the tool panel show, as the program
/// list and the step's texts show the step; the crosshair when the step has none.
void ShowCurrentStepTool(CEngine& engine);
/// After the operator has made another step current: while the engine is idle the picture and
/// the tool panel follow it to its tool. A teach keeps the tool in hand, and a run its own; so
/// does a tool that the operator has placed or set up and not taught.
void FollowCurrentStep(CKEDoc& doc);

/// The document's title and the time, then each step of the kinds that the operator chooses, as
/// its set-up describes it.
void PrintAllSteps(CKEDoc& doc);

/// Copy Image: the picture to the clipboard. While the engine is busy, as when a running program
/// asks for it, nothing is asked and the stamp last chosen applies.
void CopyImage(CKEDoc& doc);
/// Print and Print Preview of the picture that the image view shows.
void PrintImage(CKEDoc& doc);
void PreviewImage(CKEDoc& doc);

/// Where the image view's picture goes on a printed page of that size.
Rect PrintedImageRect(Size picture, Size page);

/// Calls all the others.
void AddDocumentCommands(CKEDoc& doc);

void AddFileCommands(CKEDoc& doc);
void AddTextProgramCommands(CKEDoc& doc);
void AddPasswordCommands(CKEDoc& doc);
void AddDialogCommands(CKEDoc& doc);
void AddImageCommands(CKEDoc& doc);
void AddCameraAdjustCommands(CKEDoc& doc);
void AddSetupCommands(CKEDoc& doc);
void AddResultCommands(CKEDoc& doc);
void AddStepEditCommands(CKEDoc& doc);
void AddProgramEditCommands(CKEDoc& doc);
void AddRunCommands(CKEDoc& doc);
void AddMatrixCommands(CKEDoc& doc);
void AddLaserDataCommands(CKEDoc& doc);
void AddImageProcessCommands(CKEDoc& doc);
void AddStepCopyCommands(CKEDoc& doc);
void AddDrawingFileCommands(CKEDoc& doc);
void AddCadCommands(CKEDoc& doc);
void AddCadOverlayCommands(CKEDoc& doc);
void AddComparisonCommands(CKEDoc& doc);
void AddCalibrationCommands(CKEDoc& doc);
void AddToolCommands(CKEDoc& doc);
void AddTeachCommands(CKEDoc& doc);
void AddBlobCommands(CKEDoc& doc);
void AddBgaCommands(CKEDoc& doc);
void AddStoneCommands(CKEDoc& doc);
void AddDisplayAidCommands(CKEDoc& doc);
void AddGraphicsCommands(CKEDoc& doc);
void AddAnnotationCommands(CKEDoc& doc);
void AddModeCommands(CKEDoc& doc);

}  // namespace kep
