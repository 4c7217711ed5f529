/*
 * Builds, places, selects, walks and files the tree of panels, strips and parts that a program is
 * run over. Create makes the tree for the matrix type, DoAlignment gives its parts their
 * locations, and InitRun or InitRunRepeat sets the position to the start and lists the tasks that
 * come before the first part. SetFirstPart and SetNextPart then move the shared position, active,
 * from one selected part to the next. Serialize reads and writes the whole tree through the same
 * code and checks the stored counts against it on loading.
 */
#include "engine/steps/matrix/run_matrix.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <random>
#include <tuple>
#include <utility>

namespace kep {
namespace {

// CreateWafer divides the diameter by the pitch, so a pitch smaller than this is refused.
constexpr double kSmallestDie = 0.001;

// MatrixOption and MatrixConfig values are bit positions and are shifted here; PartFlag values are
// masks already, and CPart::Set uses them unshifted.
std::uint32_t Bit(auto bit) {
    return std::uint32_t{1} << static_cast<int>(bit);
}

}  // namespace

// The parts

void CPart::Set(PartFlag flag, bool on) {
    const auto bit = static_cast<std::int32_t>(flag);
    flags = on ? flags | bit : flags & ~bit;
}

// An invalid part ignores the call, so selecting all parts cannot bring a die outside the wafer
// into the run.
void CPart::EnableSelection(bool on) {
    if (IfValid())
        Set(PartFlag::Selected, on);
}

void CPart::SetLocation(const CDPoint& at) {
    x = at.x;
    y = at.y;
    z = at.z;
}

// Null for any index out of range. The list is checked before it is used as an index, so the order
// of the tests matters.
CPart* CStrip::GetPart(int part, int list) {
    if (list < 0 || list >= kListCount || part < 0 || part >= std::ssize(parts[list]))
        return nullptr;
    return &parts[list][part];
}

// The lookup changes nothing, so the const form can borrow the other one; the lookups of panels
// and strips below do the same.
const CPart* CStrip::GetPart(int part, int list) const {
    return const_cast<CStrip&>(*this).GetPart(part, list);
}

int CStrip::GetPartCount(int list) const {
    return list >= 0 && list < kListCount ? static_cast<int>(parts[list].size()) : 0;
}

CStrip* CPanel::GetStrip(int strip) {
    return strip >= 0 && strip < std::ssize(strips) ? &strips[strip] : nullptr;
}

const CStrip* CPanel::GetStrip(int strip) const {
    return const_cast<CPanel&>(*this).GetStrip(strip);
}

CPanel* CRunMatrix::GetPanel(int panel) {
    return panel >= 0 && panel < std::ssize(panels) ? &panels[panel] : nullptr;
}

const CPanel* CRunMatrix::GetPanel(int panel) const {
    return const_cast<CRunMatrix&>(*this).GetPanel(panel);
}

CStrip* CRunMatrix::GetStrip(int panel, int strip) {
    CPanel* holder = GetPanel(panel);
    return holder ? holder->GetStrip(strip) : nullptr;
}

const CStrip* CRunMatrix::GetStrip(int panel, int strip) const {
    return const_cast<CRunMatrix&>(*this).GetStrip(panel, strip);
}

CPart* CRunMatrix::GetPart(int panel, int strip, int part, int list) {
    CStrip* holder = GetStrip(panel, strip);
    return holder ? holder->GetPart(part, list) : nullptr;
}

const CPart* CRunMatrix::GetPart(int panel, int strip, int part, int list) const {
    return const_cast<CRunMatrix&>(*this).GetPart(panel, strip, part, list);
}

int CRunMatrix::GetStripCount(int panel) const {
    const CPanel* holder = GetPanel(panel);
    return holder ? holder->GetStripCount() : 0;
}

int CRunMatrix::GetPartCount(int panel, int strip) const {
    const CStrip* holder = GetStrip(panel, strip);
    return holder ? holder->GetPartCount() : 0;
}

// Visits list 0 of each strip, panel by panel, strip by strip. Part numbers and the random choice
// follow this order. The visitor must not add or remove parts, since the loops hold references
// into the vectors.
template <class Visit>
void CRunMatrix::ForEachPart(Visit&& visit) {
    for (int p = 0; p < std::ssize(panels); ++p)
        for (int s = 0; s < std::ssize(panels[p].strips); ++s)
            for (int i = 0; auto& part : panels[p].strips[s].parts[0])
                visit(part, PartIndex{p, s, i++});
}

std::pair<std::int32_t, std::int32_t> CRunMatrix::CountParts() {
    std::int32_t parts = 0;
    std::int32_t valid = 0;
    ForEachPart([&](const CPart& part, const PartIndex&) {
        ++parts;
        valid += part.IfValid() ? 1 : 0;
    });
    return {parts, valid};
}

void CRunMatrix::EnableOption(MatrixOption bit, bool on) {
    options = on ? options | Bit(bit) : options & ~Bit(bit);
}

bool CRunMatrix::IfOptionEnabled(MatrixOption bit) const {
    return (options & Bit(bit)) != 0;
}

void CRunMatrix::EnableOptionConf(MatrixConfig bit, bool on) {
    configuration = on ? configuration | Bit(bit) : configuration & ~Bit(bit);
}

bool CRunMatrix::IfOptionConfEnabled(MatrixConfig bit) const {
    return (configuration & Bit(bit)) != 0;
}

// Building

bool CRunMatrix::Create(int newPanelRows, int newPanelColumns, int rows, int columns, int) {
    // The old tree goes first, so a wafer that cannot be built leaves an empty matrix with both
    // counts at 0. The sizes passed in are not used for a wafer, which works out its own rows and
    // columns.
    panels.clear();
    validPartCount = maxPartCount = 0;
    switch (type) {
    case MatrixType::Line: return CreateLine(columns);
    case MatrixType::Grid: return CreateGrid(rows, columns);
    case MatrixType::Wafer: return CreateWafer();
    case MatrixType::GridInGrid:
        return CreateGridInGrid(newPanelRows, newPanelColumns, rows, columns);
    }
    return true;
}

bool CRunMatrix::CreateLine(int count) {
    return CreateGridInGrid(1, 1, 1, count);
}

bool CRunMatrix::CreateGrid(int rows, int columns) {
    return CreateGridInGrid(1, 1, rows, columns);
}

// All types are built here; a line or a grid is a single panel. Negative sizes count as zero and
// give no parts. Panels 2 by 3 with 4 rows and 5 columns make 6 panels and 120 parts, all counted
// as valid at first.
bool CRunMatrix::CreateGridInGrid(int newPanelRows, int newPanelColumns, int rows, int columns) {
    panelRows = newPanelRows;
    panelColumns = newPanelColumns;
    panels.clear();
    const int panelCount = std::max(0, newPanelRows) * std::max(0, newPanelColumns);
    panels.resize(panelCount);
    for (CPanel& panel : panels) {
        panel.strips.resize(std::max(0, rows));
        for (CStrip& strip : panel.strips)
            strip.parts[0].resize(std::max(0, columns));
    }
    validPartCount = maxPartCount = panelCount * std::max(0, rows) * std::max(0, columns);
    return true;
}

// Lays a grid of dies over the circle, centred on 0, and invalidates those that reach past the
// edge. With diameter 100 and pitch 10 by 10 there are 10 rows and columns. The die in row 0,
// column 0 has its centre at (-45, 45) and its outer corner at (-50, 50), about 70.7 from the
// middle, so it is out. Row 1, column 2 has its corner at (-30, 40), exactly 50 away, and stays.
bool CRunMatrix::CreateWafer(int) {
    const double w = waferPitch.x;
    const double h = waferPitch.y;
    if (std::abs(w) < kSmallestDie || std::abs(h) < kSmallestDie)
        return false;
    const double diameter = waferValues[0];
    const int columns = static_cast<int>(diameter / std::abs(w));
    const int rows = static_cast<int>(diameter / std::abs(h));
    CreateGrid(rows, columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            CPart& die = *GetGridPart(r, c);
            die.x = c * w - std::abs(w) * (columns * 0.5) + w / 2.0;
            die.y = std::abs(h) * (rows * 0.5) - r * h - h / 2.0;
            die.z = waferPitch.z;
            // The corner farthest from the middle decides: when it lies within the circle, the
            // whole die does.
            const double cornerX = die.x > 0 ? die.x + std::abs(w) / 2 : die.x - std::abs(w) / 2;
            const double cornerY = die.y > 0 ? die.y + std::abs(h) / 2 : die.y - std::abs(h) / 2;
            if (diameter / 2 < std::hypot(cornerX, cornerY)) {
                // The die stays in the tree, so rows and columns keep their indexes; only the
                // valid count goes down.
                die.Invalidate();
                --validPartCount;
            }
        }
    }
    return true;
}

// Compares the type and the counts only, taking the first panel and its first strip to stand for
// the others. Pitches and offsets play no part. Without a first strip there is no column count to
// compare, and the answer is false.
bool CRunMatrix::IfChanged(MatrixType newType, int newPanelRows, int newPanelColumns, int rows,
                           int columns) const {
    if (newType != type || newPanelRows != panelRows || newPanelColumns != panelColumns)
        return true;
    if (GetPanelCount() != newPanelRows * newPanelColumns || GetStripCount(0) != rows)
        return true;
    return GetStrip(0, 0) && GetPartCount(0, 0) != columns;
}

// Locations and selection

bool CRunMatrix::DoAlignment(const CDPoint& start) {
    // With more than two alignment points the locations are left as they are.
    if (alignmentCount > 2)
        return true;
    const CDPoint base = (alignmentCount == 0 ? start : measuredAlignment[0]) + partOffset;
    if (alignmentCount == 2) {
        frame.Create(measuredAlignment[0], measuredAlignment[1], FrameAxis::X, false);
        // Only the rotation is wanted from the two points: base already holds the position, and it
        // is added to each part after its offset has been turned.
        frame.origin = {};
    } else {
        // A rotation found once stays out of a run that measures fewer points.
        frame = CFrame{};
    }
    const int rows = GetGridRowCount();
    double raised = 0;
    // Shifts the wafer's y by half its rows, an odd number being rounded up: with a pitch of 2, 10
    // rows give 10 and 11 rows give 12.
    if (type == MatrixType::Wafer)
        raised = std::abs(partPitch.y) * (rows % 2 == 0 ? rows / 2 : (rows + 1) / 2);

    ForEachPart([&](CPart& part, const PartIndex& at) {
        CDPoint offset;
        switch (type) {
        case MatrixType::Line:
            offset = {at.part * partPitch.x, at.part * partPitch.y, at.part * partPitch.z};
            break;
        case MatrixType::Grid:
        case MatrixType::Wafer:
            offset = {at.part * partPitch.x, at.strip * partPitch.y, partPitch.z};
            break;
        case MatrixType::GridInGrid: {
            // At least 1, because the panel index is divided by it. With 3 panel columns, panel 4
            // lies in row 1, column 1.
            const int columns = std::max(1, static_cast<int>(panelColumns));
            const int panelRow = at.panel / columns;
            const int panelColumn = at.panel % columns;
            offset = {panelColumn * panelPitch.x + at.part * partPitch.x + inPanelOffset.x,
                      panelRow * panelPitch.y + at.strip * partPitch.y + inPanelOffset.y,
                      partPitch.z};
            break;
        }
        }
        if (alignmentCount == 2)
            frame.InverseTransform(offset);
        part.SetLocation({base.x + offset.x, base.y + raised + offset.y, base.z + offset.z});
    });
    return true;
}

// Selects the valid parts again, clears the marks and moves each part to the zero location.
void CRunMatrix::Reset() {
    ForEachPart([](CPart& part, const PartIndex&) {
        part.mark = 0;
        part.EnableSelection(true);
        part.SetLocation({});
    });
}

// Acts only when the matrix measures at random; otherwise the selection stands. It starts from
// Reset, so marks and locations are cleared as well, and then leaves just the drawn parts
// selected.
bool CRunMatrix::GenerateRandomParts(int) {
    if (measureType != MatrixMeasure::Random)
        return true;
    Reset();
    std::vector<CPart*> valid;
    ForEachPart([&](CPart& part, const PartIndex&) {
        part.EnableSelection(false);
        part.SetPassFlag(true);
        part.SetRunFlag(false);
        if (part.IfValid())
            valid.push_back(&part);
    });
    // Counted from the tree, not from the stored count, which a file may overstate.
    const int n = static_cast<int>(valid.size());
    // No more than the valid parts can be drawn, or the loop below would never end. With no valid
    // part it is not entered at all, so the clamp is not asked for a range that ends at -1.
    const int wanted = std::min(static_cast<int>(randomCount), n);
    std::minstd_rand random(
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> draw(0, 32767);
    for (int selected = 0; selected < wanted;) {
        // Scales a draw to an index: with 50 valid parts, 16384 gives 24.99 and so part 24. The
        // clamp keeps the ends of the range inside the list.
        const int k = std::clamp(static_cast<int>((draw(random) - 1) / 32767.0 * n), 0, n - 1);
        // A part drawn twice is not counted again, so the loop goes on until the wanted number of
        // different parts is selected.
        if (!valid[k]->IfSelected()) {
            valid[k]->EnableSelection(true);
            ++selected;
        }
    }
    return true;
}

// Running

void CRunMatrix::AddTask(InitRunTask code) {
    if (taskCount < kMaxTasks)
        tasks[taskCount++] = {code, 0};
}

// Null once the index has passed the last task, or when there is none.
const CRunMatrix::Task* CRunMatrix::CurrentTask() const {
    return taskIndex >= 0 && taskIndex < taskCount ? &tasks[taskIndex] : nullptr;
}

// Puts the run back at its first position and lists its opening tasks in the order they are to be
// done: load, first alignment, second alignment. A repeated run aligns again only with the Realign
// setting, and a grid in a grid gets no tasks here.
void CRunMatrix::PrepareRun(bool first) {
    active = {};
    done = false;
    taskCount = taskIndex = 0;
    initRunDone = false;
    GenerateRandomParts();
    if (type != MatrixType::GridInGrid) {
        if (IfOptionEnabled(MatrixOption::LoadPart))
            AddTask(InitRunTask::LoadPart);
        if (first || IfOptionConfEnabled(MatrixConfig::Realign)) {
            if (alignmentCount >= 1)
                AddTask(InitRunTask::FirstAlignment);
            if (alignmentCount >= 2)
                AddTask(InitRunTask::SecondAlignment);
        }
    }
    // With nothing to do beforehand, the opening phase counts as finished at once.
    initRunDone = taskCount == 0;
}

// Mode 1 keeps the pass and run flags of the run before; a random choice in PrepareRun clears them
// in any mode.
bool CRunMatrix::InitRun(int mode) {
    if (mode != 1) {
        ForEachPart([](CPart& part, const PartIndex&) {
            part.SetPassFlag(true);
            part.SetRunFlag(false);
        });
    }
    PrepareRun(true);
    return true;
}

bool CRunMatrix::InitRunRepeat() {
    PrepareRun(false);
    return true;
}

// Looks for the next selected part, testing the current position first unless stepFirst is set.
// The position turns over like a counter: with 2 strips of 3 parts, panel 0, strip 0, part 2 is
// followed by strip 1, part 0, and strip 1, part 2 by panel 1. The first strip of the first panel
// gives the lengths for all.
bool CRunMatrix::FindSelected(bool stepFirst) {
    const int strips = GetStripCount(0);
    const int parts = GetPartCount(0, 0);
    if (panels.empty() || strips == 0 || parts == 0)
        return false;
    bool step = stepFirst;
    while (active.panel < GetPanelCount()) {
        if (step) {
            if (++active.part >= parts) {
                active.part = 0;
                if (++active.strip >= strips) {
                    active.strip = 0;
                    ++active.panel;
                }
            }
            if (active.panel >= GetPanelCount())
                break;
        }
        step = true;
        // A panel or strip of a file may be shorter than the first; its missing parts are skipped.
        if (const CPart* part = GetPart(active); part && part->IfSelected())
            return true;
    }
    // The position now lies past the last panel and has to be set back before another walk.
    done = true;
    return false;
}

bool CRunMatrix::SetFirstPart() {
    return FindSelected(false);
}

bool CRunMatrix::SetNextPart() {
    return FindSelected(true);
}

// Moves on by one part, selected or not, unlike SetNextPart, and goes by the length of the strip
// it is in. False once it has stepped past the last panel.
bool CRunMatrix::IncreaseIndex() {
    const CPanel* panel = GetActivePanel();
    const CStrip* strip = GetActiveStrip();
    if (!panel || !strip)
        return false;
    if (active.part < strip->GetPartCount() - 1) {
        ++active.part;
        return true;
    }
    active.part = 0;
    if (active.strip < panel->GetStripCount() - 1) {
        ++active.strip;
        return true;
    }
    active.strip = 0;
    ++active.panel;
    return active.panel < GetPanelCount();
}

// The file

void CPart::Serialize(Archive& ar) {
    // The version returned decides which fields follow, and the order of the calls is the file
    // format: a new field needs a higher version and its own test. Names exist from version 2.
    const auto version = ar.Exchange<std::uint16_t>(2);
    ar(mark, flags, x, y, z);
    ar.As<std::int32_t>(view.left, view.top, view.right, view.bottom);
    if (version >= 2)
        ar(name);
}

void CStrip::Serialize(Archive& ar) {
    ar.Exchange<std::uint16_t>(1);
    ar.As<std::int32_t>(view.left, view.top, view.right, view.bottom);
    ar(validSize);
    // All lists of the strip are filed, though the counts and the numbering cover only the first.
    for (std::vector<CPart>& list : parts)
        ar.Objects(list);
}

void CPanel::Serialize(Archive& ar) {
    ar.Exchange<std::uint16_t>(1);
    ar(value);
    ar.Objects(strips);
}

// True as soon as one of these lengths differs from zero. The vectors A to D are not looked at.
bool CRunMatrix::IsPlaced() const {
    const std::array lengths{loadPosition, firstAlignment, alignmentVector, partOffset,
                             panelPitch,   inPanelOffset,  partPitch,       waferPitch};
    return std::ranges::any_of(lengths,
                               [](const CDPoint& length) { return !(length == CDPoint{}); });
}

void CRunMatrix::Serialize(Archive& ar) {
    const auto version = ar.Exchange<std::uint16_t>(kFileVersion);
    Archive::Require(version >= 1 && version <= kFileVersion, "unknown run matrix version");
    // Counted afresh before saving, so that the file agrees with the tree even if parts were
    // invalidated since it was built; loading refuses a file where they differ.
    if (ar.IsStoring())
        std::tie(maxPartCount, validPartCount) = CountParts();
    ar(type, programName, secondText, alignmentCount, options, configuration, measureType,
       randomCount, repeat, validPartCount, maxPartCount);
    const auto component = [](CDPoint& point, int k) -> double& {
        return k == 0 ? point.x : k == 1 ? point.y : k == 2 ? point.z : point.w;
    };
    // The file holds the points by component: first x of all ten, then y, z and w. Writing point
    // after point would break the existing files.
    for (int k = 0; k < 4; ++k) {
        ar(component(loadPosition, k), component(firstAlignment, k), component(alignmentVector, k),
           component(partOffset, k), component(panelPitch, k), component(vectorA, k),
           component(vectorB, k), component(partPitch, k), component(vectorC, k),
           component(waferPitch, k));
    }
    ar(waferValues);
    // The order here is top, left, bottom, right, unlike that of parts and strips, and has to stay
    // so.
    ar.As<std::int32_t>(view.top, view.left, view.bottom, view.right);
    // An older file lacks these fields, and loading it leaves the members as they were.
    if (version >= 2) {
        ar(panelRows, panelColumns);
        for (int k = 0; k < 4; ++k)
            ar(component(inPanelOffset, k), component(vectorD, k));
    }
    if (version >= 3) {
        ar(alignmentLighting, alignmentZoom, alignmentTopLight, alignmentBottomLight, spare);
    }
    ar.Objects(panels);
    if (ar.IsLoading()) {
        // A matrix that could not be built holds no part, and was once saved with the counts of
        // the matrix before it.
        const std::pair<std::int32_t, std::int32_t> counted = CountParts();
        if (panels.empty())
            maxPartCount = validPartCount = 0;
        // Catches a damaged or misread tree before it is used. Both counts are compared, so a
        // changed valid flag is noticed too.
        Archive::Require(counted == std::pair{maxPartCount, validPartCount},
                         "the part counts differ from the parts that follow them");
        Archive::Require(ar.BytesLeft() == 0, "bytes after the last part");
        int number = 0;
        // The running number is not in the file; it is given here from 0 in the order of
        // ForEachPart, through all panels and with invalid parts included.
        ForEachPart([&](CPart& part, const PartIndex&) { part.number = number++; });
    }
}

}  // namespace kep
