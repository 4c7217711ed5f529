// What the machine that kep runs on can do. The installation gives a model number and a system type
// code; every menu, window, tool and run rule that depends on them asks one of these questions, so
// that each limit is written once. Model numbers fall into series by leading digit (10 to 19, 100
// to 199 and 1000 to 1999 are series 1) and into sizes: below 100 a machine reads no stage, from
// 100 on it reads a stage moved by hand, and from 1000 on it drives a motorised stage.
#pragma once

#include <initializer_list>

namespace kep {

/// The system type codes: what kind of instrument the model is built into.
struct Edition {
    enum : int {
        Plain = 0,  ///< Names no instrument: keeps no image with its programs, locks no drawing.
        Inspection = 1,
        Projector = 2,
        Microscope = 3,
        ReadOutLink = 4,  ///< Sends its read-out to another program.
        Gauge = 6,
        Video = 7,
        Vision = 8,  ///< Keeps its periodic program backup as Backup.imr.
        MultiSensor = 9,
        ImageOnly = 10,
        Comparator = 12,
        WithoutCamera = 13,
        LaserOnly = 14,
        Probing = 15,
        ProbingVariant = 16,
        VerticalTabs = 17,
        VideoVariant = 18,
    };
};

class MachineModel {
public:
    /// An installation that names neither is model 1 of type 7.
    constexpr MachineModel() = default;
    constexpr MachineModel(int number, int typeCode) : m_number{number}, m_typeCode{typeCode} {}

    constexpr int Number() const { return m_number; }
    constexpr int TypeCode() const { return m_typeCode; }

    // Sizes and series.

    /// Measures from picked points only: 9 and below, and 100 on the video types.
    constexpr bool IsSmall() const { return m_number <= 9 || (m_number == 100 && Small100()); }
    /// Measures with image tools but keeps no programs. On the video types 100 to 109 belong to
    /// no series.
    constexpr bool IsSeries1() const {
        return Within(10, 19) || Within(Small100() ? 110 : 100, 199) || Within(1000, 1999);
    }
    constexpr bool IsSeries2() const {
        return Within(20, 29) || Within(200, 299) || Within(2000, 2999);
    }
    constexpr bool IsSeries3() const {
        return Within(30, 40) || Within(300, 400) || Within(3000, 4000);
    }
    constexpr bool IsSeries4() const {
        return Within(41, 99) || Within(401, 899) || Within(4001, 8999);
    }
    /// Series 3 and 4 offer targets, variables and user extensions.
    constexpr bool IsAdvanced() const { return IsSeries3() || IsSeries4(); }
    /// Models 1 and 100: a focus window instead of a focus tool, no tolerance dialog unless asked
    /// for, the small dual-monitor layout.
    constexpr bool IsEntry() const { return m_number == 1 || m_number == 100; }
    /// The small screen layouts and the statistics grouped by label: 10 and below, and 100.
    constexpr bool IsCompact() const { return m_number <= 10 || m_number == 100; }
    /// The program pane is tall enough to list a measured ball's sizes below its profile.
    constexpr bool ListsBallSizesBelowProfile() const { return m_number <= 10; }
    /// The large screen layouts, the fast read-out and the crowded toolbar.
    constexpr bool IsLarge() const { return m_number >= 1000; }

    // The stage.

    /// Reads a stage: below 100 there is none, the position reads 0 and the program has 2 axes.
    constexpr bool HasStage() const { return m_number >= 100; }
    /// Reads a stage that the operator moves by hand.
    constexpr bool HasManualStage() const { return HasStage() && !HasMotorisedStage(); }
    /// Drives its stage: moves to tools out of sight, homes on the Home command, stops on the
    /// emergency button, stamps results with the stage position.
    constexpr bool HasMotorisedStage() const { return m_number >= 1000; }
    /// Steps the stage by itself through an image mosaic or a focus stack, where the stage type
    /// allows it.
    constexpr bool StepsStageByItself() const { return m_number > 1000; }
    /// A point step may go to the extreme point it found.
    constexpr bool OffersMoveToPoint() const { return m_number > 1000; }
    /// The watch thread repaints the image view when the engine asks for a tool repaint.
    constexpr bool RepaintsToolsFromWatch() const { return m_number > 1000; }
    /// The Home command hands a stage that needs homing to the main window's routine.
    constexpr bool HomesFromMainWindow() const { return m_number >= 1000; }
    /// The zoom page offers to home the lens: the larger models home it themselves.
    constexpr bool OffersZoomHoming() const { return m_number < 1000; }
    /// The zoom calibration can run every step in one pass.
    constexpr bool CalibratesZoomByItself() const { return m_number >= 1000; }
    /// Watches the controller's emergency button.
    constexpr bool HasEmergencyStop() const { return m_number >= 1000; }
    /// Corrects the positions of a loop by the last circle or point measured in it.
    constexpr bool AdjustsLoopPositions() const { return m_number >= 1000; }
    /// Duplicates steps over a grid of stage positions.
    constexpr bool OffersGridDuplicate() const { return m_number >= 1000; }
    /// Offers to lift Z clear of the part when the program closes.
    constexpr bool ParksZ() const { return m_number >= 3000; }
    /// Digital I/O goes through the motion controller rather than an I/O card.
    constexpr bool HasControllerIo() const { return HasStage(); }
    /// Offers the laser's menus and moves.
    constexpr bool OffersLaser() const { return m_number >= 2000; }
    /// Offers probe calibration.
    constexpr bool OffersProbe() const { return m_number >= 3000; }
    /// Imports drilling, Gerber and NC files beside DXF.
    constexpr bool ImportsBoardFiles() const { return m_number >= 3000; }
    /// Imports IGES, drawings and Excellon files as well.
    constexpr bool ImportsEveryCadFile() const { return m_number >= 4000; }
    /// A drawing converted by hand puts the program offline at once.
    constexpr bool GoesOfflineToImportByHand() const { return m_number >= 300; }
    /// The menus hold the controller's motion and device entries, each only where the controller
    /// offers it.
    constexpr bool OffersControllerEntries() const { return m_number >= 2000; }
    /// The port entries, too, when the controller has no device switch.
    constexpr bool TrimsPortEntries() const { return Within(2000, 4000); }

    // Teaching and tools.

    /// Shows tools while nothing is taught.
    constexpr bool ShowsToolsAlways() const { return m_number >= 10; }
    /// Teaches the active feature on a double click in the image.
    constexpr bool TeachesByDoubleClick() const { return m_number >= 10; }
    /// Offers the focus tool in its menus and lists.
    constexpr bool OffersFocusTool() const { return m_number >= 2000; }
    /// Focuses without pausing for the operator, and accepts the focus tool in the wizard.
    constexpr bool FocusesUnattended() const { return m_number >= 1000; }
    /// Asks whether a circle is made by edge tools rather than by points.
    constexpr bool AsksForEdgeToolCircle() const { return HasStage(); }
    /// The In View switch of the tool panels.
    constexpr bool OffersInView() const { return m_number >= 1000; }
    /// The focus panel's range controls, its lock on Z and its axis and laser choices.
    constexpr bool OffersFocusRange() const { return m_number >= 100; }
    constexpr bool OffersFocusLock() const { return m_number >= 1000; }
    constexpr bool OffersFocusAxis() const { return m_number >= 5000; }
    /// The projection plane of lines, circles and their tolerances.
    constexpr bool OffersPlanes() const { return m_number > 100 && IsAdvanced(); }
    /// A distance has a frame and a type, and the Measure menu is called Measure/Form.
    constexpr bool OffersFormMeasures() const { return m_number >= 10; }
    /// The plane of a shape measurement other than a plane's.
    constexpr bool OffersShapePlanes() const {
        return m_number > 4000 || m_typeCode == Edition::MultiSensor;
    }
    /// The measure picker is on until the operator turns it off.
    constexpr bool StartsWithMeasurePicker() const { return m_number <= 9; }
    /// The camera mapping page of the video types; the operator maps by hand with the image tool
    /// below model 1000, and from 1000 on each lens may keep a map of its own.
    constexpr bool OffersCameraMapping() const { return HasVideoCalibration() && m_number > 100; }
    constexpr bool KeepsMapPerLens() const { return m_number >= 1000; }
    /// A camera system's set-up offers its lights: 10 to 99, and above 200.
    constexpr bool HasCameraLighting() const { return Within(10, 99) || m_number > 200; }
    /// Lights that the program sets.
    constexpr bool HasLights() const { return m_number > 100; }
    /// Set-up texts and image logs speak of Z and the stage position.
    constexpr bool MeasuresInSpace() const { return m_number > 100; }

    // The page strip and the read-out.

    /// The page strip holds the measuring and comparison pages and one more, the image or the 3-D
    /// view: below 10.
    constexpr bool HasShortPageStrip() const { return m_number < 10; }
    /// The video types' strip holds neither the result nor the image page: 101 to 199.
    constexpr bool HasPlainVideoPageStrip() const { return Within(101, 199); }
    /// On a video type the results may stand beside the video frame in place of a result page:
    /// from 20.
    constexpr bool ShowsResultsBesideVideo() const { return m_number >= 20; }
    /// The multi-sensor strip offers the laser page and leaves out the comparison and the 3-D view:
    /// from 3000.
    constexpr bool HasMultiSensorLaserPage() const { return m_number >= 3000; }
    /// The read-out keeps its wide left margin beside a small camera: below 1000, and above 1000
    /// without a quadrant light. Model 1000 keeps the narrow one.
    constexpr bool WidensReadOutMargin(bool quadrantLight) const {
        return m_number < 1000 || (m_number > 1000 && !quadrantLight);
    }

    // Running and results.

    /// Asks before a running program is cancelled.
    constexpr bool AsksBeforeCancellingRun() const { return m_number < 1000; }
    /// Records each run in the history file.
    constexpr bool KeepsRunHistory() const { return m_number > 3000; }
    /// The program page's Pause First Tool switch.
    constexpr bool OffersPauseFirstTool() const { return m_number > 1000; }
    /// The program page's Loop Nominal switch.
    constexpr bool OffersLoopNominal() const { return m_number > 100; }
    /// Review from the program's context menu.
    constexpr bool OffersReview() const { return m_number > 1000; }
    /// Model 300 has a production screen in place of the mode entries.
    constexpr bool HasProductionScreen() const { return m_number == 300; }
    /// Programming needs the supervisor's password rather than the operator's.
    constexpr bool GuardsProgrammingBySupervisor() const { return m_number >= 1000; }
    /// Model 4000 sends its results to the spreadsheet and nowhere else.
    constexpr bool SendsOnlyToSpreadsheet() const { return m_number == 4000; }
    /// Model 5000 lets the frame grabber average frames, where it can.
    constexpr bool LetsGrabberAverage() const { return m_number == 5000; }
    /// Keeps a run matrix of panels, strips and parts.
    constexpr bool HasRunMatrix() const { return m_number >= 5000; }
    /// Logs each result as text from the moment such a model is set.
    constexpr bool LogsResultsAsText() const {
        return m_number < 20 || Within(100, 199) || Within(1000, 1999);
    }
    /// Collects statistics whatever the program asks.
    constexpr bool CollectsStatisticsAlways() const { return m_number < 10 || m_number == 100; }
    /// Statistics of one kind only.
    constexpr bool KeepsSimpleStatistics() const { return m_number < 10; }

    // System types.

    /// The image-only type up to model 10: a panel index chooses the tool frame's panel, and the
    /// window keeps its small layout.
    constexpr bool IsSmallImageOnly() const {
        return m_typeCode == Edition::ImageOnly && m_number <= 10;
    }
    /// The about box and the splash window name the model rather than its number.
    constexpr bool HasModelNames() const {
        return Small100() || IsType({Edition::MultiSensor, Edition::ImageOnly});
    }
    /// Takes its points from the stage or a probe, and offers no image tools.
    constexpr bool MeasuresWithoutImage() const {
        return IsType({Edition::WithoutCamera, Edition::Probing, Edition::ProbingVariant});
    }
    /// The main window arranges its windows again on entering teach mode and on going idle.
    constexpr bool ArrangesWindowsForTeach() const {
        return IsType({Edition::ImageOnly, Edition::Comparator});
    }
    /// The main window arranges its windows again when a step has been taught, cancelled or
    /// deleted.
    constexpr bool ArrangesWindowsAfterTeach() const {
        return IsType({Edition::MultiSensor, Edition::ImageOnly, Edition::Comparator});
    }
    /// The calibration sheet holds the zoom offset page, and the set-up the camera mapping page.
    constexpr bool HasVideoCalibration() const {
        return IsType({Edition::Video, Edition::MultiSensor, Edition::VideoVariant});
    }
    /// The image frame's drawing bar is on until the operator turns it off.
    constexpr bool ShowsDrawingBarAtFirst() const {
        return !IsType({Edition::MultiSensor, Edition::Comparator});
    }
    /// The image frame has a drawing bar.
    constexpr bool HasImageDrawingBar() const {
        return IsType({Edition::Video, Edition::MultiSensor, Edition::Comparator,
                       Edition::VerticalTabs, Edition::VideoVariant});
    }
    /// The image frame has an image-tool bar; the video types only outside the compact models.
    constexpr bool HasImageToolBar() const {
        return IsType({Edition::MultiSensor, Edition::Comparator, Edition::VerticalTabs}) ||
               (Small100() && !IsCompact());
    }
    /// The drawing bar can be turned on and off on every page, not on the image page alone.
    constexpr bool TogglesDrawingBarOnEveryPage() const {
        return IsType(
            {Edition::Video, Edition::MultiSensor, Edition::Comparator, Edition::VideoVariant});
    }
    /// The main toolbar of the multi-sensor machines.
    constexpr bool HasMultiSensorToolbar() const {
        return IsType({Edition::MultiSensor, Edition::Comparator});
    }
    /// The part view's corner button, where the camera lets the view draw.
    constexpr bool HasCornerButton() const {
        return !IsType({Edition::Comparator, Edition::WithoutCamera, Edition::Probing,
                        Edition::ProbingVariant});
    }
    /// A click on the corner button maximises the graphics.
    constexpr bool CornerButtonMaximisesGraphics() const {
        return !IsType({Edition::Inspection, Edition::Comparator});
    }
    /// The program page offers to save the image with the program.
    constexpr bool OffersSaveWithImage() const { return m_typeCode != Edition::Plain; }
    /// A drawing laid over the picture can be locked to the stage.
    constexpr bool OffersLockToStage() const { return HasStage() && m_typeCode != Edition::Plain; }
    /// The name of the periodic program backup in the program folder.
    constexpr const char* BackupFileName() const {
        return m_typeCode == Edition::Vision ? "Backup.imr" : "Backup.prg";
    }

private:
    constexpr bool IsType(std::initializer_list<int> typeCodes) const {
        for (const int code : typeCodes) {
            if (code == m_typeCode)
                return true;
        }
        return false;
    }
    constexpr bool Within(int first, int last) const {
        return m_number >= first && m_number <= last;
    }
    /// On the video types model 100 is small, and series 1 starts again at 110.
    constexpr bool Small100() const { return IsType({Edition::Video, Edition::VideoVariant}); }

    int m_number = 1;
    int m_typeCode = Edition::Video;
};

}  // namespace kep
