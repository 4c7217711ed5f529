/*
 * Runs a drill program line by line against a machine state and adds a circle to the entity list
 * for each hole. Import fetches lines through ReadBlock, which picks up format comments on the
 * way, and Execute gives each line to one handler. Coordinates become inches in ConvertPos by the
 * unit and digits in force at that moment, so the order of the lines matters. The position is kept
 * without the offset, which is added when a hole is made. A circle or mark that the list refuses
 * sets `overflowed`, which ends the import after the current line.
 */
#include "cad/excellon_convert.h"

#include <cmath>
#include <utility>

#include "cad/figures.h"
#include "devbase/util/constants.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {
namespace {

constexpr double kUndefinedDiameter = 0.001;

int ToolNumber(std::string_view line) {
    return ToInt(line.substr(1));
}

double Diameter(const CEntity& circle) {
    return 2.0 * circle.m_fValue[kRadiusValue];
}

}  // namespace

bool CExcellonConvert::Import() {
    // Nothing may carry over from an earlier import, and m_digitsAssumed lies outside the state,
    // so it is reset by itself.
    m_state = {};
    m_digitsAssumed = false;
    while (const auto line = ReadBlock()) {
        // M30 ends the program, but a line that also holds M02 or M25 is still carried out.
        if (Contains(*line, "M30") && !Contains(*line, "M02") && !Contains(*line, "M25"))
            break;
        Execute(*line);
        if (m_state.overflowed)
            return false;
    }
    // Reached only when everything was stored. Where just the unit is stated, the note on digits
    // waits for m_digitsAssumed: a file that writes a decimal point in all its coordinates never
    // relied on the usual digits.
    SetStatesUnit(m_state.unitStated);
    if (!m_state.unitStated && !m_state.digits)
        Tally().Note(
            "The file states neither its unit nor its digits: it was read as five digits, two of "
            "them decimals");
    else if (!m_state.digits && m_digitsAssumed)
        Tally().Note(m_state.unitsPerInch == 1.0
                         ? "The file states its unit but not its digits: it was read as inches "
                           "of six digits, four of them decimals"
                         : "The file states its unit but not its digits: it was read as "
                           "millimetres of six digits, three of them decimals");
    return true;
}

// Comments are consumed here, in the header and the body alike, so the handlers never see them.
// Nothing is returned at the end of the input.
std::optional<std::string> CExcellonConvert::ReadBlock() {
    auto line = ReadCommand();
    for (; line && line->starts_with(';'); line = ReadCommand())
        ReadFormatComment(*line);
    return line;
}

// The first test that matches takes the whole line, so the order counts. M02 comes first because
// its line also carries coordinates and perhaps M80 or M90. Bare coordinates are left for last,
// where the router's state decides between a point of a contour and a hit.
void CExcellonConvert::Execute(std::string_view line) {
    if (Contains(line, "M02"))
        Contains(line, "M80") || Contains(line, "M90") ? Mirror(line) : RepeatPattern(line);
    else if (Contains(line, "M25"))
        m_state.patternStart = Entities().size();
    else if (Contains(line, "M48"))
        ReadHeader();
    else if (line.starts_with('T'))
        SelectTool(line);
    else if (Contains(line, "M15") || Contains(line, "M16") || Contains(line, "M17"))
        LowerRouter(Contains(line, "M15"));
    else if (Contains(line, "M71") || Contains(line, "M72"))
        ReadUnit(line);
    else if (Contains(line, "G00") || Contains(line, "G01") || Contains(line, "G02") ||
             Contains(line, "G03"))
        Move(line);
    else if (Contains(line, "G32") || Contains(line, "G33"))
        RouteCircle(line);
    else if (Contains(line, "G85"))
        Slot(line);
    else if (Contains(line, "G90") || Contains(line, "G91"))
        m_state.incremental = !Contains(line, "G90");
    else if (Contains(line, "G93"))
        SetOffset(line);
    else if (Contains(line, "G92"))
        return;
    else if (m_state.routerDown)  // a point of a routed contour
        MoveTo(line);
    else
        Drill(line);
}

// Only the change from raised to lowered counts a contour, so a repeated M15 isn't counted twice.
void CExcellonConvert::LowerRouter(bool down) {
    if (down && !m_state.routerDown)
        Tally().PassOver({"routed contour", "routed contours"});
    m_state.routerDown = down;
}

// Consumes the lines up to one with a "%", or to the end of the input; Import then goes on with
// the line after it.
void CExcellonConvert::ReadHeader() {
    for (auto line = ReadBlock(); line && !Contains(*line, "%"); line = ReadBlock()) {
        if (Contains(*line, "METRIC") || Contains(*line, "INCH")) {
            ReadUnit(*line);
            ReadDigitFormat(*line);
        } else if (Contains(*line, "M70") || Contains(*line, "M71") || Contains(*line, "M72")) {
            ReadUnit(*line);
        } else if (const auto size = Field(*line, 'C'); size && line->starts_with('T')) {
            // The size stays as written, and its unit stays empty if none is stated yet;
            // SelectTool fills that in.
            m_state.sizes[ToolNumber(*line)] = {ToDouble(*size), StatedUnitsPerInch()};
        }
    }
}

void CExcellonConvert::ReadUnit(std::string_view line) {
    // Whatever names neither METRIC nor M71 counts as inches, so callers make sure first that the
    // line states a unit.
    m_state.unitsPerInch = Contains(line, "METRIC") || Contains(line, "M71") ? kMmPerInch : 1.0;
    m_state.unitStated = true;
    // LZ keeps the leading zeros and leaves out the trailing ones; TZ the other way round.
    if (Contains(line, "LZ") || Contains(line, "TZ"))
        m_state.leadingZerosKept = Contains(line, "LZ");
}

// The unit line may end in a template of the digits, as METRIC,LZ,000.000 does.
void CExcellonConvert::ReadDigitFormat(std::string_view line) {
    // The template starts at the first zero. Without one, find gives npos, and the min keeps
    // substr in range and yields an empty text. In 000.000 the point is at 3 of 7 characters,
    // which gives three digits and three decimals.
    const std::string digits = Trim(line.substr(std::min(line.size(), line.find('0'))));
    const std::size_t point = digits.find('.');
    if (digits.empty() || point == digits.npos)
        return;
    m_state.digits =
        DigitFormat{static_cast<int>(point), static_cast<int>(digits.size() - point - 1)};
}

// Board programs also state the format in a comment of the header: ;FILE_FORMAT=2:4 gives the
// digits, and ;FORMAT={3:3/ absolute / metric / suppress trailing zeros} digits, unit and zeros.
void CExcellonConvert::ReadFormatComment(std::string_view comment) {
    // Reads "2:4" as two digits and four decimals, each capped at nine. If a count is missing or
    // negative, the digits in force stay.
    const auto counts = [this](std::string_view text) {
        const auto integer = TakeInt(text);
        if (integer && text.starts_with(':')) {
            text.remove_prefix(1);
            if (const auto decimal = TakeInt(text); decimal && *integer >= 0 && *decimal >= 0)
                m_state.digits = DigitFormat{std::min(*integer, 9), std::min(*decimal, 9)};
        }
    };
    constexpr std::string_view kFileFormat = "FILE_FORMAT=";
    constexpr std::string_view kFormat = "FORMAT={";
    if (const std::size_t at = comment.find(kFileFormat); at != comment.npos) {
        counts(comment.substr(at + kFileFormat.size()));
    } else if (const std::size_t brace = comment.find(kFormat); brace != comment.npos) {
        counts(comment.substr(brace + kFormat.size()));
        // ReadUnit gets the bare word, so that nothing else in the comment's text can be taken for
        // a unit or zero code.
        if (Contains(comment, "METRIC") || Contains(comment, "INCH"))
            ReadUnit(Contains(comment, "METRIC") ? "METRIC" : "INCH");
        // Leaving out one kind of zeros means keeping the other.
        if (Contains(comment, "SUPPRESS TRAILING") || Contains(comment, "SUPPRESS LEADING"))
            m_state.leadingZerosKept = Contains(comment, "SUPPRESS TRAILING");
    }
}

// A unit stated without digits means its usual ones; a file that states nothing has five places,
// two of them decimals.
CExcellonConvert::DigitFormat CExcellonConvert::Digits() const {
    // Worked out anew for each coordinate, so a unit stated later changes the usual digits only
    // for what follows it.
    if (m_state.digits)
        return *m_state.digits;
    if (!m_state.unitStated)
        return {3, 2};
    return m_state.unitsPerInch == 1.0 ? DigitFormat{2, 4} : DigitFormat{3, 3};
}

double CExcellonConvert::PlainLength(std::string_view text) const {
    return ToDouble(text) / m_state.unitsPerInch;
}

double CExcellonConvert::ConvertPos(std::string_view text) const {
    // Cuts at the first character that can't belong to a number, so callers may pass the rest of a
    // line.
    const std::string_view number = text.substr(0, text.find_first_not_of("+-0123456789."));
    if (Contains(number, "."))
        return PlainLength(number);
    // Marks that the usual digits were really needed, which Import reports.
    m_digitsAssumed |= !m_state.digits;
    const DigitFormat format = Digits();
    const int total = format.integer + format.decimal;
    int decimals = format.decimal;
    // A value that keeps its leading zeros has left out the trailing ones. Unless the file says
    // so, a leading zero tells.
    const std::string digits = TrimLeft(number, "+-");
    // With two digits and four decimals, 0125 lacks two trailing places, so 4 - 2 decimals remain
    // and it reads 1.25. Without a leading zero or LZ, 12500 is counted from the right and is 1.25
    // as well. The sign is stripped first, as it would count as a digit.
    const bool fromTheLeft = m_state.leadingZerosKept || digits.starts_with('0');
    if (fromTheLeft && std::ssize(digits) < total)
        decimals -= total - static_cast<int>(digits.size());
    return PlainLength(text) / std::pow(10.0, decimals);
}

std::optional<double> CExcellonConvert::StatedUnitsPerInch() const {
    return m_state.unitStated ? std::optional{m_state.unitsPerInch} : std::nullopt;
}

// A header may define the tools before the body states the unit (M71), and their sizes are then
// in that unit, as the positions are. A size given where a unit was stated stays in it.
void CExcellonConvert::SelectTool(std::string_view line) {
    const int tool = ToolNumber(line);
    // ConvertPos gives inches; multiplying turns them back into the written unit, the form in
    // which the header's sizes are kept.
    if (const auto size = Field(line, 'C'))
        m_state.sizes[tool] = {ConvertPos(*size) * m_state.unitsPerInch, StatedUnitsPerInch()};
    const auto defined = m_state.sizes.find(tool);
    if (defined == m_state.sizes.end()) {
        // An unknown tool still drills, with a token diameter, so its hits aren't lost.
        m_state.diameter = kUndefinedDiameter;
    } else {
        ToolSize& size = defined->second;
        // Fixes the unit at the first use. A size of 0.8 from a header without a unit, taken up
        // after M71, is 0.8 / 25.4 inches and stays so if the unit changes later.
        size.unitsPerInch = size.unitsPerInch.value_or(m_state.unitsPerInch);
        m_state.diameter = size.written / *size.unitsPerInch;
    }
    m_state.toolSelected = true;
}

void CExcellonConvert::MoveAxis(int axis, double value) {
    m_state.position[axis] = value + (m_state.incremental ? m_state.position[axis] : 0.0);
}

bool CExcellonConvert::MoveTo(std::string_view line) {
    // A coordinate that the line leaves out keeps its value, so a line with Y alone moves only in
    // y.
    if (!line.starts_with('X') && !line.starts_with('Y'))
        return false;
    if (line.starts_with('X'))
        MoveAxis(0, ConvertPos(*Field(line, 'X', "Y")));
    if (const auto y = Field(line, 'Y'))
        MoveAxis(1, ConvertPos(*y));
    return true;
}

void CExcellonConvert::Drill(std::string_view line) {
    // The position moves even before a tool is selected, since later lines may leave out an axis
    // or count from it.
    if (MoveTo(line) && m_state.toolSelected)
        AddHole();
}

// A slot is routed from the first point to the second, and is no round hole; a stroke shorter
// than a tenth of the tool's diameter drills one at its middle.
void CExcellonConvert::Slot(std::string_view line) {
    const std::size_t slot = line.find("G85");
    // The two halves are moved to in turn, so in incremental mode the second point counts from the
    // first. `start` has to be a copy, because the second move changes the position. The position
    // ends at the slot's end even if the slot is passed over.
    MoveTo(line.substr(0, slot));
    const Coordinates start = m_state.position;
    MoveTo(line.substr(slot + 3));
    const Coordinates& end = m_state.position;
    constexpr double kHoleFraction = 0.1;
    // With a tool of 0.04 inch, a stroke of 0.003 drills a hole and one of 0.005 is a slot.
    // Without a tool it is always passed over.
    if (std::hypot(end[0] - start[0], end[1] - start[1]) >= kHoleFraction * m_state.diameter ||
        !m_state.toolSelected) {
        Tally().PassOver({"routed slot", "routed slots"});
        return;
    }
    const Coordinates middle{(start[0] + end[0]) / 2, (start[1] + end[1]) / 2, end[2]};
    AddCircle({middle[0] + m_state.offset[0], middle[1] + m_state.offset[1], middle[2]},
              m_state.diameter);
}

// The x and y of a line X..Y.. or X..,Y..; an x alone counts only with a comma after it.
CExcellonConvert::Point CExcellonConvert::ReadPoint(std::string_view line) const {
    const std::string_view x = Field(line, 'X').value_or("");
    const auto y = Field(x, 'Y');
    // `x` still holds the rest of the line; ConvertPos stops at the Y or the comma.
    Point point;
    if (y || Contains(x, ","))
        point.x = ConvertPos(x);
    if (y)
        point.y = ConvertPos(*y);
    return point;
}

// A move of the router, or of the drill without drilling. True when the line gave both
// coordinates.
bool CExcellonConvert::Move(std::string_view line) {
    const auto [x, y] = ReadPoint(line);
    if (x)
        MoveAxis(0, *x);
    if (y)
        MoveAxis(1, *y);
    return y.has_value();
}

void CExcellonConvert::RouteCircle(std::string_view line) {
    if (!Move(line))
        return;
    // Move returned true, so the line has a Y and the inner Field can be dereferenced. The
    // diameter after A is written out and takes no implied decimals.
    if (const auto diameter = Field(*Field(line, 'Y'), 'A'))
        m_state.diameter = PlainLength(*diameter);
    AddHole();
}

// The offset is absolute, in incremental mode too.
void CExcellonConvert::SetOffset(std::string_view line) {
    const auto [x, y] = ReadPoint(line);
    // An axis that isn't given keeps its offset.
    m_state.offset[0] = x.value_or(m_state.offset[0]);
    m_state.offset[1] = y.value_or(m_state.offset[1]);
}

Coordinates CExcellonConvert::Shift(std::string_view line) const {
    const std::string_view afterX = Field(line, 'X').value_or(line);
    return {ConvertPos(Field(line, 'X', "YM").value_or("")),
            ConvertPos(Field(afterX, 'Y', "M").value_or("")), 0};
}

void CExcellonConvert::RepeatPattern(std::string_view line) {
    // Taking the start out ends the pattern: a second M02 without a new M25 starts at the list's
    // end and copies nothing.
    const auto start = std::exchange(m_state.patternStart, std::nullopt);
    const Coordinates shift = Shift(line);
    // The end is fixed before the loop, or the copies would be copied in turn.
    for (std::size_t i = start.value_or(Entities().size()), end = Entities().size(); i < end; ++i) {
        const CEntity& hole = Entities()[i];
        if (hole.m_wType != EntityType::Circle)
            continue;
        // The centre is copied out and the diameter worked out before AddCircle runs, as adding to
        // the list may move the entity that `hole` refers to.
        const auto [x, y, z] = CoordinatesAt(hole, kCentreValue);
        // The centres in the list already include the offset, so it isn't added again.
        AddCircle({x + shift[0], y + shift[1], z}, Diameter(hole));
    }
}

// Writes a marker, then a mirrored copy of each circle so far, earlier copies included, then a
// record with the axes' position and the count. Marker and record carry the same mirror number and
// enclose the copies.
void CExcellonConvert::Mirror(std::string_view line) {
    const std::size_t repeat = line.find("M02");
    const Coordinates about = Shift(line.substr(repeat + 1));
    const bool inX = Contains(line, "M80");
    const bool inY = Contains(line, "M90");
    // Counted before anything is added, so that the new copies aren't mirrored themselves.
    const std::size_t originals = Entities().size();

    CEntity mark{.m_wType = kMirrorMarker};
    mark.m_fValue[kMirrorNumberValue] = static_cast<float>(++m_state.mirrors);
    m_state.overflowed |= !AddList(mark);
    for (std::size_t i = 0; i < originals; ++i) {
        const CEntity& hole = Entities()[i];
        if (hole.m_wType != EntityType::Circle)
            continue;
        const auto [x, y, z] = CoordinatesAt(hole, kCentreValue);
        // The given value is the sum of the old and new coordinate, so the axis lies at half of
        // it: about 10, a hole at 3 goes to 7. With both M80 and M90, one copy is mirrored both
        // ways.
        AddCircle({inX ? about[0] - x : x, inY ? about[1] - y : y, 0}, Diameter(hole));
    }
    mark.m_wType = kMirrorRecord;
    SetCoordinates(mark, kCentreValue, about);
    // Where M02 stands at 2 or later, the count is read from behind the line's first character, as
    // the 3 in R3M02; otherwise it is 2.
    mark.m_fValue[kMirrorCountValue] =
        repeat >= 2 ? static_cast<std::uint16_t>(ToInt(line.substr(1))) : 2;
    m_state.overflowed |= !AddList(mark);
}

void CExcellonConvert::AddHole() {
    const auto& [x, y, z] = m_state.position;
    AddCircle({x + m_state.offset[0], y + m_state.offset[1], z}, m_state.diameter);
}

void CExcellonConvert::AddCircle(const Coordinates& centre, double diameter) {
    // The |= keeps an earlier failure, which a later success would otherwise wipe out.
    m_state.overflowed |= !AddList(NumberedCircle(++m_state.circles, centre, diameter / 2));
}

}  // namespace kep
