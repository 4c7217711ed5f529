/*
 * Builds the command list of each pop-up menu and shows it at a screen position. ShowContextMenu
 * gets the list from ContextMenuEntries, which spells out the short menus itself and leaves the
 * longer ones to helpers, then takes out what the machine cannot do and opens the rest. Lists are
 * built afresh for each request and nothing is kept between them. Entries that depend on the
 * settings or the camera are wrapped in Offered with a condition that looks these up through App()
 * when it is called.
 */
#include "app/document/context_menus.h"

#include <QPoint>

#include "app/shell/main_app.h"
#include "app/shell/system_settings.h"
#include "devbase/vision/camera_codes.h"
#include "devbase/vision/vision.h"

namespace kep {
namespace {

// Works through the whole tree: matching commands at this level go first, then the same is done
// inside each entry that is left, so a command nested in a group is found too. The id is compared
// only for entries of the Command kind.
void Remove(MenuEntries& entries, CommandId command) {
    std::erase_if(entries, [&](const MenuEntry& entry) {
        return entry.kind == MenuEntry::Kind::Command && entry.id == command;
    });
    // Runs after the erase, which moves entries about; references taken before it would no longer
    // be valid.
    for (MenuEntry& entry : entries)
        Remove(entry.entries, command);
}

MenuEntries ResultListMenu() {
    using enum CommandId;
    return {
        Offered([] { return App().Settings().KeepsPrograms(); }, {ShowMeasurements, ShowFeatures}),
        Separator(),
        ClearAllResults,
        DeleteResult,
        Separator(),
        Offered([] { return App().Settings().Machine().OffersReview(); }, {Review}),
        PrintResults,
        SaveResults,
        SendResults,
        SendResultsToExcel,
    };
}

/// The part graphics' menus: the plain one; one that also turns and colours; and one that also
/// modifies the step and offers the 3-D graph.
MenuEntries GraphMenu(ContextMenu menu) {
    using enum CommandId;
    // Graph2D is neither flat nor solid: it gets the colour and turning commands but not
    // ModifyStep or the 3-D graph. Counting separators, Graph comes to 8 + 3 + 7 = 18 entries,
    // Graph2D to 8 + 6 + 7 = 21 and Graph3D to 2 + 8 + 6 + 1 + 7 = 24.
    const bool flat = menu == ContextMenu::Graph;
    const bool solid = menu == ContextMenu::Graph3D;
    const MenuEntries zooms = {
        AutoFit, Separator(), ZoomIn, ZoomOut, ZoomWindow, ZoomAll, ZoomView, ZoomPrevious,
    };
    // Begins with its own separator, so neither branch below has to end with one.
    const MenuEntries labels = {
        Separator(), ShowLabel,     ShowGraphicsLineNumber, ShowValues,
        Separator(), PrintGraphics, SaveGraphics,
    };
    MenuEntries entries;
    if (solid)
        entries.insert(entries.end(), {ModifyStep, Separator()});
    entries.insert(entries.end(), zooms.begin(), zooms.end());
    if (flat) {
        entries.insert(entries.end(), {Separator(), PanView, GraphicsPreference});
    } else {
        entries.insert(entries.end(), {Separator(), BackgroundColor, GraphicsPreference,
                                       Separator(), PanView, RotateView});
        // Unqualified, Graph3D is the command brought in by using enum; the menu of the same name
        // is always written with ContextMenu in front.
        if (solid)
            entries.push_back(Graph3D);
    }
    entries.insert(entries.end(), labels.begin(), labels.end());
    return entries;
}

MenuEntries ProgramMenu() {
    using enum CommandId;
    return {
        SetupStep,
        ModifyStep,
        InsertStep,
        DeleteStep,
        CopyStep,
        SelectAll,
        RemoveLast,
        RenameStep,
        CancelTeach,
        PrintProgram,
        PrintAll,
        FindStep,
        DuplicateSteps,
        Offered([] { return App().Settings().Machine().OffersGridDuplicate(); }, {DuplicateOnGrid}),
        SetBreakPoint,
        ClearBreakPoint,
        ShowLineNumber,
        ShowDetail,
    };
}

/// Turning and panning belong to the part graphics; the drawing follows the stage only where the
/// machine has one and the camera's picture is drawn by the program.
MenuEntries CadOverlayMenu() {
    using enum CommandId;
    // Captures nothing and fetches the settings on each call, so a later change of settings or
    // camera is seen. The camera is asked only if the machine offers the lock at all.
    const auto locks = [] {
        const CSystemSettings& settings = App().Settings();
        return settings.Machine().OffersLockToStage() &&
               App().Camera().GetClearType() == CameraKind::Plain;
    };
    return {CadOverlay, Separator(), PixelSize, CadZoom, CadColor, Offered(locks, {LockToStage})};
}

/// Over the drawing that a program is being built from.
MenuEntries OfflineMenu() {
    using enum CommandId;
    return {AutoConvert, CloseCad, Separator(), PixelSize};
}

}  // namespace

// The enumerators have no explicit values, so their order fixes the numbers by which menus are
// requested: Feature is 0 and Modify 27. Inserting one in the middle renumbers those after it; a
// new menu belongs at the end and needs a case here.
MenuEntries ContextMenuEntries(ContextMenu menu) {
    using enum CommandId;
    switch (menu) {
    case ContextMenu::ResultList: return ResultListMenu();
    case ContextMenu::Graph:
    case ContextMenu::Graph2D:
    case ContextMenu::Graph3D: return GraphMenu(menu);
    case ContextMenu::ResultDefect: return {ReviewResults, Separator(), PrintResults, SaveResults};
    case ContextMenu::ResultLaser: return {SaveLaserData, SaveLaserGraphics, PrintLaserGraphics};
    case ContextMenu::Dro:
        return {PositionListOptions, Separator(), PrintDro, SaveDro,  SendDro,
                Separator(),         AddToList,   ViewList, ClearList};
    case ContextMenu::SecondFeature: return {FeatureColor};
    case ContextMenu::Teach: return {PanelCancel, PanelRemove, PanelFinish, PanelContinue};
    case ContextMenu::Modify: return {PanelTest, PanelModify, PanelCancel, PanelFinish, PanelReset};
    case ContextMenu::MatrixMap: return {MoveToPart};
    case ContextMenu::SecondImage:
        // The separator sits in the same Offered group as AddTemplateResult, so the two appear
        // together and no stray line is left at the end when no measuring template is chosen.
        return {ImageZoomFull,
                ImageZoomFit,
                ImageZoomIn,
                ImageZoomOut,
                Separator(),
                MaximizeImage,
                Offered([] { return App().Settings().vision.measureTemplate != 0; },
                        {Separator(), AddTemplateResult})};
    case ContextMenu::Feature:
        return {SetupStep, ModifyStep, DeleteStep, RenameStep, PrintFeatures};
    case ContextMenu::Program: return ProgramMenu();
    case ContextMenu::CadOverlay: return CadOverlayMenu();
    case ContextMenu::CadOverlayOnImage:
        return {CadOverlay, Separator(), CadPan, CadRotate, CadColor};
    case ContextMenu::Offline:
    case ContextMenu::Offline10:
    case ContextMenu::Bestfit: return OfflineMenu();
    case ContextMenu::Compare:
        return {ShowSingleImage, ShowMultipleImages, Separator(),     CompareOpen,
                CompareInsert,   CompareDelete,      EditImageData,   Separator(),
                CompareFlip,     CompareMirror,      CompareInvert,   CompareRotate,
                Separator(),     CompareOverlay,     CompareSubtract, CompareBlink};
    case ContextMenu::CompareLoad:
        return {LoadImages, ClearImages, MeasureIt, CompareIt, EditImageData, SearchImages};
    case ContextMenu::Report:
        return {ReportSetting,
                OpenReport,
                SaveReport,
                PrintPreview,
                Print,
                Separator(),
                ReportResetAll,
                ReportResetMeasurement,
                ReportResetCapture,
                ReportResetEntry,
                Separator(),
                ReportGetResults,
                ReportCaptureImages,
                ReportEnterText};
    // No view of this system opens these.
    case ContextMenu::Analysis:
    case ContextMenu::Image:
    case ContextMenu::Key:
    case ContextMenu::DrawText:
    case ContextMenu::Tool:
    case ContextMenu::MaxImage: return {};
    }
    // Reached only by a number outside the enumeration, such as 28 cast to ContextMenu; like the
    // menus without entries, it gives an empty list and nothing opens.
    return {};
}

// ModifyStep is filtered here, not in ContextMenuEntries, so code that calls that function
// directly still gets it on machines that measure without an image.
void ShowContextMenu(ContextMenu menu, Point screenPosition) {
    MenuEntries entries = ContextMenuEntries(menu);
    if (App().Settings().Machine().MeasuresWithoutImage())
        Remove(entries, CommandId::ModifyStep);
    // Tested after the removal, so that a list emptied by it would not open either.
    if (!entries.empty())
        ShowPopupMenu(entries, {screenPosition.x, screenPosition.y});
}

}  // namespace kep
