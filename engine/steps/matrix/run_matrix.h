// Many identical parts laid out on the stage, so that one part program runs on each in turn: a
// line, a grid, the dies of a round wafer, or a grid of panels that each hold a grid. A matrix
// holds panels, a panel strips (the rows), a strip parts. The matrix file stores the whole tree.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry/frame.h"
#include "engine/geometry/point.h"
#include "platform/archive/archive.h"
#include "platform/drawing/rect.h"

namespace kep {

class Canvas;

enum class MatrixType : std::int32_t { Line = 0, Grid = 1, Wafer = 2, GridInGrid = 3 };

/// Bits of a part's flag word.
enum class PartFlag : std::int32_t {
    Invalid = 1,  ///< Off the wafer: never selected, never drawn.
    Selected = 2,
    Direction = 4,
    Run = 8,
    Passed = 16,
    ShowNumber = 32,
};

/// Bits of the matrix's option word.
enum class MatrixOption { LoadPart = 0, KeptForWindow = 3 };

/// Bits of the matrix's configuration word.
enum class MatrixConfig {
    MeasuredFirstPoint = 0,  ///< The measured first alignment point replaces the nominal one.
    Repeat = 1,
    OpenProgram = 2,  ///< Opening the file opens the program that it names.
    Realign = 3,      ///< On every repetition.
};

enum class MatrixMeasure : std::int32_t { All = 0, Random = 2 };

/// What the operator and the stage do before the first part.
enum class InitRunTask : std::int16_t {
    None = 0,
    LoadPart = 1,
    Nothing = 2,
    FirstAlignment = 3,
    SecondAlignment = 4,
    LoadPosition = 5,
};

class CPart {
public:
    static constexpr ArchiveClass kArchiveClass{"CPart", 1};

    bool IfValid() const { return !Has(PartFlag::Invalid); }
    void Invalidate() { Set(PartFlag::Invalid, true); }
    /// An invalid part stays unselected.
    void EnableSelection(bool on);
    bool IfSelected() const { return IfValid() && Has(PartFlag::Selected); }
    void SetDirection(bool on) { Set(PartFlag::Direction, on); }
    bool GetDirection() const { return Has(PartFlag::Direction); }
    void SetRunFlag(bool on) { Set(PartFlag::Run, on); }
    bool GetRunFlag() const { return Has(PartFlag::Run); }
    void SetPassFlag(bool on) { Set(PartFlag::Passed, on); }
    bool GetPassFlag() const { return Has(PartFlag::Passed); }
    void EnableShowNumber(bool on) { Set(PartFlag::ShowNumber, on); }
    bool IfShowNumber() const { return Has(PartFlag::ShowNumber); }

    CDPoint GetLocation() const { return {x, y, z}; }
    void SetLocation(const CDPoint& at);

    bool CheckSelection(Point point) const { return view.Contains(point); }
    void Draw(Canvas& canvas) const;
    void HighLight(Canvas& canvas) const;

    void Serialize(Archive& ar);

    std::int32_t mark = 0;  ///< The number is drawn only while it is 0.
    std::int32_t flags = static_cast<std::int32_t>(PartFlag::Selected);
    std::int32_t number = 0;  ///< As drawn, from 0. Not stored.
    double x = 0;             ///< Where the part lies on the stage.
    double y = 0;
    double z = 0;
    Rect view;  ///< In the matrix view.
    std::string name = "ID";

private:
    bool Has(PartFlag flag) const { return (flags & static_cast<std::int32_t>(flag)) != 0; }
    void Set(PartFlag flag, bool on);
};

class CStrip {
public:
    static constexpr ArchiveClass kArchiveClass{"CStrip", 1};
    static constexpr int kListCount = 3;

    /// Null outside the list.
    CPart* GetPart(int part, int list = 0);
    const CPart* GetPart(int part, int list = 0) const;
    int GetPartCount(int list = 0) const;
    int GetValidSize() const { return validSize; }

    bool InitDraw(const Rect& area);
    void Draw(Canvas& canvas) const;
    void DrawFrame(Canvas& canvas) const;
    /// The first part of the list that holds the point, or -1.
    int CheckSelection(Point point, int list = 0) const;

    void Serialize(Archive& ar);

    /// Only the first list is ever filled; the others are stored empty.
    std::array<std::vector<CPart>, kListCount> parts;
    Rect view;
    std::int32_t layoutMode = 0;  ///< Not stored.
    std::int32_t validSize = 0;
};

class CPanel {
public:
    static constexpr ArchiveClass kArchiveClass{"CPanel", 1};

    CStrip* GetStrip(int strip);
    const CStrip* GetStrip(int strip) const;
    int GetStripCount() const { return static_cast<int>(strips.size()); }

    bool InitDraw(const Rect& area);
    void Draw(Canvas& canvas) const;

    void Serialize(Archive& ar);

    std::vector<CStrip> strips;
    Rect view;
    std::int32_t value = 0;  ///< Stored and not used.
};

/// Where a part sits in the tree.
struct PartIndex {
    int panel = 0;
    int strip = 0;
    int part = 0;

    friend bool operator==(const PartIndex&, const PartIndex&) = default;
};

class CRunMatrix {
public:
    struct Task {
        InitRunTask code = InitRunTask::None;
        std::int16_t waitType = 0;  ///< 0: done when the stage stands.
    };
    static constexpr int kMaxTasks = 10;
    static constexpr int kFileVersion = 3;

    // Building

    /// Deletes every panel, then builds the matrix type's tree. An unknown type builds nothing.
    bool Create(int panelRows, int panelColumns, int rows, int columns, int unused = 0);
    bool CreateLine(int count);
    bool CreateGrid(int rows, int columns);
    /// From the wafer's diameter and die pitch, centred on the origin; dies reaching beyond the
    /// rim are invalid. False for a die pitch below a thousandth.
    bool CreateWafer(int unused = 0);
    bool CreateGridInGrid(int panelRows, int panelColumns, int rows, int columns);
    /// Whether the tree differs from what these dimensions would build.
    bool IfChanged(MatrixType type, int panelRows, int panelColumns, int rows, int columns) const;

    // The tree

    int GetPanelCount() const { return static_cast<int>(panels.size()); }
    CPanel* GetPanel(int panel);
    const CPanel* GetPanel(int panel) const;
    CStrip* GetStrip(int panel, int strip);
    const CStrip* GetStrip(int panel, int strip) const;
    CPart* GetPart(int panel, int strip, int part, int list = 0);
    const CPart* GetPart(int panel, int strip, int part, int list = 0) const;
    CPart* GetPart(const PartIndex& at) { return GetPart(at.panel, at.strip, at.part); }
    CPart* GetLinePart(int i) { return GetPart(0, 0, i); }
    CPart* GetGridPart(int row, int column) { return GetPart(0, row, column); }
    int GetStripCount(int panel) const;
    int GetPartCount(int panel, int strip) const;
    /// Strips of panel 0.
    int GetGridRowCount() const { return GetStripCount(0); }
    /// Parts of strip 0 of panel 0.
    int GetLineCount() const { return GetPartCount(0, 0); }
    int GetMaxPartCount() const { return maxPartCount; }
    int GetValidPartCount() const { return validPartCount; }
    MatrixType GetMatrixType() const { return type; }
    int GetAlignmentCount() const { return alignmentCount; }

    void EnableOption(MatrixOption bit, bool on);
    bool IfOptionEnabled(MatrixOption bit) const;
    void EnableOptionConf(MatrixConfig bit, bool on);
    bool IfOptionConfEnabled(MatrixConfig bit) const;

    // Locations and selection

    /// Puts every part on the stage from the alignment, or from `start` where no alignment point
    /// is measured; turned when two points were measured.
    bool DoAlignment(const CDPoint& start);
    bool DoAlignment() { return DoAlignment(firstAlignment); }
    /// For a random measure type: selects as many valid parts as the random count asks, at random.
    bool GenerateRandomParts(int unused = 0);
    /// Every part unmarked, selected and back at (0, 0, 0).
    void Reset();
    /// Whether any length that places the parts is given: the load position, the start, the
    /// distance, an offset or a spacing. A matrix as every one starts has none.
    bool IsPlaced() const;

    // Running

    /// Prepares a run from the first part: the init-run tasks, the selection, the flags. A mode of
    /// 1 keeps what the parts' flags say of the last run.
    bool InitRun(int mode = 0);
    /// The same for the next repetition, which aligns again only when configured to.
    bool InitRunRepeat();
    bool IfInitRunDone() const { return initRunDone; }
    /// Null when every task is done.
    const Task* CurrentTask() const;
    /// From the active indexes on, the first selected part; false when none is left.
    bool SetFirstPart();
    /// One part on, then as SetFirstPart.
    bool SetNextPart();
    /// One part on within the active strip and panel; false beyond the last panel.
    bool IncreaseIndex();
    PartIndex GetIndex() const { return active; }
    void ResetIndex() { active = {}; }
    CPanel* GetActivePanel() { return GetPanel(active.panel); }
    CStrip* GetActiveStrip() { return GetStrip(active.panel, active.strip); }
    CPart* GetActivePart() { return GetPart(active); }

    // The view

    /// Mode 0 gives every panel the whole rectangle, mode 1 lays them out in their rows.
    bool InitDraw(const Rect& area, int mode);
    void Draw(Canvas& canvas) const;
    /// The wafer's rim.
    void DrawFrame(Canvas& canvas) const;

    void Serialize(Archive& ar);

    std::vector<CPanel> panels;
    std::array<Task, kMaxTasks> tasks{};
    int taskCount = 0;
    int taskIndex = 0;
    bool initRunDone = false;
    /// Set up by the operator, or read from a file that places its parts, rather than as every
    /// matrix starts; not kept in the file.
    bool setUp = false;
    Rect view;
    MatrixType type = MatrixType::Line;
    std::int32_t alignmentLighting = 0;  ///< Above 0: the lights and zoom below are set first.
    std::int32_t alignmentZoom = 0;
    std::int32_t alignmentTopLight = 0;
    std::int32_t alignmentBottomLight = 0;
    std::int32_t spare = 0;
    std::int32_t centerType = 0;  ///< 1: the alignment points come from the step `centerName`.
    std::string centerName;
    std::uint32_t options = 0;
    std::uint32_t configuration = 0;
    std::int32_t alignmentCount = 0;  ///< 0, 1 or 2 points.
    std::array<CDPoint, 2> nominalAlignment;
    std::array<CDPoint, 2> measuredAlignment;
    std::string programName;
    std::string secondText;
    CDPoint loadPosition;
    CDPoint firstAlignment;   ///< Nominal, on the stage.
    CDPoint alignmentVector;  ///< From the first alignment point to the second.
    CDPoint partOffset;       ///< From the first alignment point to the first part.
    CDPoint panelPitch;
    CDPoint vectorA;  ///< Vectors A to D are stored and not used.
    CDPoint vectorB;
    CDPoint inPanelOffset;  ///< From a panel's corner to its first part.
    CDPoint partPitch;      ///< A line's step; a grid's column and row pitch and its height.
    CDPoint vectorC;
    CDPoint vectorD;
    CDPoint waferPitch;                    ///< Die width, die height, and the dies' height.
    std::array<double, 10> waferValues{};  ///< The first is the wafer's diameter.
    std::int32_t panelRows = 1;
    std::int32_t panelColumns = 1;
    PartIndex active;
    int activeList = 0;
    bool done = false;
    MatrixMeasure measureType = MatrixMeasure::All;
    std::int32_t randomCount = 5;
    std::int32_t repeat = 1;  ///< Below 0: without end.
    std::int32_t validPartCount = 0;
    std::int32_t maxPartCount = 0;
    CFrame frame;  ///< The rotation found from two alignment points.
    std::string initRunMessage;

private:
    void AddTask(InitRunTask code);
    void PrepareRun(bool first);
    /// Walks part by part from the active indexes, within the bounds of panel 0 and its strip 0.
    bool FindSelected(bool stepFirst);
    template <class Visit>
    void ForEachPart(Visit&& visit);
    /// The parts there are, and those of them that can be run, counted from the panels.
    std::pair<std::int32_t, std::int32_t> CountParts();
};

}  // namespace kep
