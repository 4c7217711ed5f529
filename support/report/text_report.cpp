/*
 * Loads, saves, fills in and draws report templates. Open chooses the reader by the first four
 * bytes: a binary archive goes through Serialize, anything else through ParseTemplate, and the
 * result replaces the report only when it was read and its limits hold. Save writes the text form
 * alone, so TemplateText and ParseTemplate must agree on keys and escapes. The Set and Reset
 * methods change the fields in place for Draw to show. Draw and PickField share PaperRect, so both
 * work from the same boxes.
 */
#include "support/report/text_report.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/archive/archive.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/picture.h"
#include "platform/files/files.h"
#include "platform/text/text.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

/// "KRPT", then the version.
constexpr std::uint32_t kReportTag = 0x5450524B;
// Loading demands exactly this number, so raising it makes Open refuse the binary templates that
// carry the old one.
constexpr std::uint16_t kReportVersion = 1;
/// A page larger than a drawing sheet is no page.
constexpr double kLargestPage = 100.0;
// In points, at 72 to the inch.
constexpr double kLargestFont = 500.0;

/// Inches to hundredths of an inch, y upwards from the corner.
Point Paper(Point corner, double x, double y) {
    // Field positions count downwards from the top of the page while paper coordinates grow
    // upwards, hence the subtraction: from corner (0, 0), 1.5 across and 2 down is (150, -200).
    return {corner.x + static_cast<int>(std::lround(x * 100)),
            corner.y - static_cast<int>(std::lround(y * 100))};
}

// The field's lower edge becomes the rectangle's `top`, because it has the smaller y: edges at 1
// and 2 inches down lie at -100 and -200. PickField relies on `top` being the smaller.
Rect PaperRect(Point corner, const ReportField& field) {
    const Point topLeft = Paper(corner, field.left, field.top);
    const Point bottomRight = Paper(corner, field.right, field.bottom);
    return {topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
}

/// A text wider than its box is set smaller until it fits, so that it neither runs over the next
/// field nor off the paper.
int FittedHeight(const Canvas& pen, std::string_view text, int height, int room) {
    // Fonts are tried on a copy, so the caller's pen keeps its own.
    Canvas sized = pen;
    // With no room at all the height is returned unchanged, and 1 is the least it shrinks to.
    while (height > 1 && room > 0) {
        sized.SetFont(Font{.height = height});
        const int width = sized.TextExtent(text).width;
        if (width <= room)
            break;
        // The text is too wide here, so the quotient is below `height` and the loop must end.
        // Height 20 at width 300 in a room of 200 becomes 13; it is measured again, since text
        // width need not follow the height exactly.
        height = std::max(height * room / width, 1);
    }
    return height;
}

/// The largest rectangle of the picture's shape that fits in `box`, centred in it, so that the
/// page shows the picture at as many pixels per inch across as down.
Rect InShape(const Rect& box, Size picture) {
    // Also keeps the divisions below from a zero width or height.
    if (picture.IsEmpty() || box.IsEmpty())
        return box;
    // Compares the two shapes by cross-multiplying, in 64 bits so that the products cannot
    // overflow. A 1000 x 500 picture in a 400 x 300 box gives 200000 against 300000: the full
    // width is used, the height is 200, and 50 is left above and below.
    const std::int64_t across = std::int64_t{box.Width()} * picture.height;
    const std::int64_t down = std::int64_t{box.Height()} * picture.width;
    // The box is wider in shape than the picture, so the height is filled and the spare width is
    // split between the sides.
    if (across > down) {
        const int width = static_cast<int>(std::lround(static_cast<double>(down) / picture.height));
        const int left = box.left + (box.Width() - width) / 2;
        return {left, box.top, left + width, box.bottom};
    }
    const int height = static_cast<int>(std::lround(static_cast<double>(across) / picture.width));
    const int top = box.top + (box.Height() - height) / 2;
    return {box.left, top, box.right, top + height};
}

// Only checks and never clamps; both limits are themselves allowed. NaN needs the separate test
// because it fails neither comparison.
void Bounded(double& value, double least, double most) {
    if (!std::isfinite(value) || value < least || value > most)
        throw ArchiveError{"a report field outside the page"};
}

// A label's text is part of the template itself, so Reset must leave it alone.
bool IsFilledIn(ReportFieldKind kind) {
    return kind != ReportFieldKind::Label;
}

// The template as text: a [page] section with the page's size and margins, then a [field]
// section for each field, each line "key = value"; lines starting with # are comments.

constexpr std::string_view kTextHeading = "# kep report template";

// Searched by kind when saving and by word when parsing, so each kind and each word may stand here
// only once. A kind that is not listed is saved as "label".
constexpr std::array<std::pair<ReportFieldKind, std::string_view>, 8> kKindWords{{
    {ReportFieldKind::Label, "label"},
    {ReportFieldKind::Measure, "measure"},
    {ReportFieldKind::Image, "image"},
    {ReportFieldKind::Date, "date"},
    {ReportFieldKind::Time, "time"},
    {ReportFieldKind::Entry, "entry"},
    {ReportFieldKind::Select, "select"},
    {ReportFieldKind::Check, "check"},
}};

/// A backslash, a line break, a carriage return and a tab are written as \\, \n, \r and \t, and
/// a blank that begins or ends the text as \s, so that the blanks around "=" can be trimmed.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (std::size_t at = 0; at < text.size(); ++at) {
        switch (const char c = text[at]) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\t': escaped += "\\t"; break;
        case '\r': escaped += "\\r"; break;
        // Only the outermost blanks are escaped: " a b " is written as "\sa b\s".
        case ' ': escaped += at == 0 || at + 1 == text.size() ? "\\s" : " "; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Undoes Escaped. It must run after the value is trimmed, or the blanks restored from \s would be
// trimmed away.
std::string Unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            plain += text[at];
            continue;
        }
        // Steps onto the character after the backslash, so that the pair is consumed together: an
        // escaped backslash followed by "n" gives a backslash and an "n", not a line break.
        if (++at == text.size())
            throw ArchiveError{"a backslash that ends a report template value"};
        switch (text[at]) {
        case 'n': plain += '\n'; break;
        case 't': plain += '\t'; break;
        case 'r': plain += '\r'; break;
        case 's': plain += ' '; break;
        case '\\': plain += '\\'; break;
        default: throw ArchiveError{"an unknown escape in a report template"};
        }
    }
    return plain;
}

// Drops the carriage return too, so files with either kind of line ending read alike. The result
// is a view into the caller's text, empty when there is nothing but blanks.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

double Number(std::string_view text) {
    text = Trimmed(text);
    double value = 0;
    // from_chars ignores the locale and does not skip blanks. It stops at the first character that
    // does not fit, so the check of `end` is what refuses "8.5in". It accepts "inf" and "nan",
    // which CheckBounds refuses later.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        throw ArchiveError{"a report template value that is no number"};
    return value;
}

/// A count of fields, as the page states it.
std::size_t Count(std::string_view text) {
    text = Trimmed(text);
    std::size_t value = 0;
    // For an unsigned type a minus sign is no part of a number, so "-1" is refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        throw ArchiveError{"a report template's count of fields that is no count"};
    return value;
}

/// Four numbers, separated by commas or blanks.
std::array<double, 4> Numbers4(std::string_view text) {
    std::array<double, 4> values{};
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto next = text.find_first_of(", \t", at);
        const auto piece = text.substr(at, next == std::string_view::npos ? next : next - at);
        // Separators in a row leave empty pieces, which are skipped: "1, 2,3 4" yields four
        // numbers.
        if (!Trimmed(piece).empty()) {
            // Checked before storing, so a fifth number throws instead of being written past the
            // array.
            if (count == values.size())
                throw ArchiveError{"a report box of more than four numbers"};
            values[count++] = Number(piece);
        }
        if (next == std::string_view::npos)
            break;
        at = next + 1;
    }
    if (count != values.size())
        throw ArchiveError{"a report box of fewer than four numbers"};
    return values;
}

// The numbers are written in the shortest form that reads back as the same double. Pictures are
// not written, and an empty text or an unset mark is left out.
std::string TemplateText(const CTextReport& report) {
    std::string text = fmt::format(
        "{}\n\n[page]\nwidth = {}\nheight = {}\nleft margin = {}\nright margin = {}\n"
        "top margin = {}\nbottom margin = {}\nfields = {}\n",
        kTextHeading, report.pageWidth, report.pageHeight, report.leftMargin, report.rightMargin,
        report.topMargin, report.bottomMargin, report.fields.size());
    for (const ReportField& field : report.fields) {
        const auto kind =
            std::ranges::find(kKindWords, field.kind, &decltype(kKindWords)::value_type::first);
        text += fmt::format("\n[field]\nkind = {}\nname = {}\n",
                            kind != kKindWords.end() ? kind->second : "label", Escaped(field.name));
        if (!field.text.empty())
            text += fmt::format("text = {}\n", Escaped(field.text));
        text += fmt::format("box = {}, {}, {}, {}\nfont = {}\n", field.left, field.top, field.right,
                            field.bottom, field.fontPoints);
        if (field.marked)
            text += "marked = yes\n";
    }
    return text;
}

/// Every field that kep writes has its box: one without is where a file was cut short.
void RequireBox(const ReportField* field, bool boxed) {
    // A null `field` means that no field section is open, so there is nothing to check.
    if (field && !boxed)
        throw ArchiveError{"a report field without its box"};
}

/// Throws on a line it does not know, so that a mistyped template is refused whole, and on one cut
/// short.
CTextReport ParseTemplate(std::string_view text) {
    // Reads line by line. `field` points to the open field section or is null, `inPage` tells
    // whether keys belong to the page, and `boxed` whether the open field has had its box. Only
    // the form is checked here; the ranges are left to CheckBounds.
    CTextReport report;
    ReportField* field = nullptr;
    bool inPage = false;
    bool hasPage = false;
    bool boxed = false;
    std::optional<std::size_t> count;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // A last line without a line break is still read, after which the text is empty and the
        // loop ends.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line == "[page]") {
            RequireBox(field, boxed);
            inPage = hasPage = true;
            field = nullptr;
            continue;
        }
        if (line == "[field]") {
            // The previous field is checked before `boxed` is cleared for the new one.
            RequireBox(field, boxed);
            inPage = boxed = false;
            // Growing the vector may move the earlier fields, so only the pointer to the newest
            // one is kept.
            field = &report.fields.emplace_back();
            continue;
        }
        // Splits at the first "=", so a value may hold more of them: "text = a=b" gives the text
        // "a=b".
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || (!inPage && !field))
            throw ArchiveError{"a report template line outside a section"};
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (inPage) {
            if (key == "width")
                report.pageWidth = Number(value);
            else if (key == "height")
                report.pageHeight = Number(value);
            else if (key == "left margin")
                report.leftMargin = Number(value);
            else if (key == "right margin")
                report.rightMargin = Number(value);
            else if (key == "top margin")
                report.topMargin = Number(value);
            else if (key == "bottom margin")
                report.bottomMargin = Number(value);
            else if (key == "fields")
                count = Count(value);
            else
                throw ArchiveError{"an unknown page setting in a report template"};
            continue;
        }
        if (key == "kind") {
            const auto kind =
                std::ranges::find(kKindWords, value, &decltype(kKindWords)::value_type::second);
            if (kind == kKindWords.end())
                throw ArchiveError{"an unknown field kind in a report template"};
            field->kind = kind->first;
        } else if (key == "name") {
            field->name = Unescaped(value);
        } else if (key == "text") {
            field->text = Unescaped(value);
        } else if (key == "box") {
            // The order is left, top, right, bottom, as TemplateText writes it.
            const auto box = Numbers4(value);
            field->left = box[0];
            field->top = box[1];
            field->right = box[2];
            field->bottom = box[3];
            boxed = true;
        } else if (key == "font") {
            field->fontPoints = Number(value);
        } else if (key == "marked") {
            if (value != "yes" && value != "no")
                throw ArchiveError{"a report field marked neither yes nor no"};
            field->marked = value == "yes";
        } else {
            throw ArchiveError{"an unknown field setting in a report template"};
        }
    }
    // No further section heading follows the last field, so it is checked here.
    RequireBox(field, boxed);
    // A file of fields without a [page] section is accepted, and the page then keeps the values of
    // a new report.
    if (!hasPage && report.fields.empty())
        throw ArchiveError{"no report template in the file"};
    // A page without its count and without a field is one cut before its count: a page of no
    // field is saved with "fields = 0".
    if (hasPage && !count && report.fields.empty())
        throw ArchiveError{"a report page that ends before its fields"};
    // A template cut exactly between two fields is whole but for its count.
    if (count && *count != report.fields.size())
        throw ArchiveError{fmt::format("the template holds {} of the {} fields that its page names",
                                       report.fields.size(), *count)};
    return report;
}

/// The limits that a template read from a file must keep.
void CheckBounds(CTextReport& report) {
    Bounded(report.pageWidth, 1, kLargestPage);
    Bounded(report.pageHeight, 1, kLargestPage);
    for (double* margin :
         {&report.leftMargin, &report.rightMargin, &report.topMargin, &report.bottomMargin})
        Bounded(*margin, 0, kLargestPage);
    for (ReportField& field : report.fields) {
        for (double* edge : {&field.left, &field.top, &field.right, &field.bottom})
            Bounded(*edge, 0, kLargestPage);
        Bounded(field.fontPoints, 1, kLargestFont);
    }
}

}  // namespace

void ReportField::Serialize(Archive& ar) {
    // The order and the widths of these values are the file's layout: the kind takes 16 bits and
    // the mark 8. The picture is not part of it.
    ar.As<std::uint16_t>(kind);
    ar(name, text, left, top, right, bottom, fontPoints);
    ar.As<std::uint8_t>(marked);
    // Checked on loading only, so saving does not throw over a field's position or font.
    if (ar.IsLoading()) {
        for (double* edge : {&left, &top, &right, &bottom})
            Bounded(*edge, 0, kLargestPage);
        Bounded(fontPoints, 1, kLargestFont);
    }
}

// Both edges move by the same amount, so the box keeps its size. The distances are in inches, and
// a positive `down` moves towards the foot of the page.
void ReportField::Move(double across, double down) {
    left += across;
    right += across;
    top += down;
    bottom += down;
}

void CTextReport::Serialize(Archive& ar) {
    // Tag and version come first, so a foreign file is refused before any of its contents are
    // taken for page settings.
    if (ar.Exchange(kReportTag) != kReportTag)
        throw ArchiveError{"not a report template"};
    if (ar.Exchange(kReportVersion) != kReportVersion)
        throw ArchiveError{"a report template of another version"};
    ar(pageWidth, pageHeight, leftMargin, rightMargin, topMargin, bottomMargin, fields);
    if (ar.IsLoading()) {
        Bounded(pageWidth, 1, kLargestPage);
        Bounded(pageHeight, 1, kLargestPage);
        for (double* margin : {&leftMargin, &rightMargin, &topMargin, &bottomMargin})
            Bounded(*margin, 0, kLargestPage);
    }
}

// For callers that need no reason for a failure.
bool CTextReport::Open(const std::filesystem::path& file) {
    std::string problem;
    return Open(file, problem);
}

// On failure the report stays as it was and `problem` says why; on success `problem` is not
// touched.
bool CTextReport::Open(const std::filesystem::path& file, std::string& problem) {
    const auto bytes = ReadFile(file);
    if (!bytes) {
        problem = OpenFailureCause(file, "the file cannot be read");
        return false;
    }
    // Filled apart from this report, since either reader may throw halfway through.
    CTextReport loaded;
    // Templates were once written as binary archives, which begin with their tag.
    if (bytes->size() >= sizeof kReportTag &&
        std::equal(bytes->begin(), bytes->begin() + sizeof kReportTag, "KRPT")) {
        try {
            Archive ar = Archive::ForLoading(*bytes);
            loaded.Serialize(ar);
        } catch (const ArchiveError& error) {
            problem = error.what();
            return false;
        }
    } else {
        try {
            loaded = ParseTemplate({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
            // Inside the try block, so that a value out of range is reported like a malformed
            // line.
            CheckBounds(loaded);
        } catch (const ArchiveError& error) {
            problem = error.what();
            return false;
        }
    }
    *this = std::move(loaded);
    return true;
}

// Writes text even for a report opened from a binary file, which is thereby converted when saved
// under the same name.
bool CTextReport::Save(const std::filesystem::path& file) {
    const std::string text = TemplateText(*this);
    return SaveFile(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// In hundredths of an inch, the unit that Paper uses: 8.5 by 11 inches gives 850 by 1100.
Size CTextReport::PageSize() const {
    return {static_cast<int>(pageWidth * 100), static_cast<int>(pageHeight * 100)};
}

// Upper and lower case count as equal, and the first of several fields with the same name is
// returned. The pointer leads into `fields` and may dangle once a field is added or removed.
ReportField* CTextReport::Find(std::string_view name) {
    const auto found = std::ranges::find_if(
        fields, [name](const ReportField& field) { return EqualNoCase(field.name, name); });
    return found == fields.end() ? nullptr : &*found;
}

// In the order of `fields`. The pointers lead into that vector, so no field may be added or
// removed while they are in use.
std::vector<ReportField*> CTextReport::FieldsOf(ReportFieldKind kind) {
    std::vector<ReportField*> found;
    for (ReportField& field : fields) {
        if (field.kind == kind)
            found.push_back(&field);
    }
    return found;
}

ReportField& CTextReport::AddCopy(const ReportField& field, std::string name) {
    // Copied before the vector grows, so `field` may be one of this report's own. Text, mark and
    // picture are copied along with the box; the returned reference holds only until the fields
    // next change.
    ReportField copy = field;
    copy.name = std::move(name);
    return fields.emplace_back(std::move(copy));
}

// Clears dates, times, choices and ticks as well as measures, pictures and entries; the narrower
// resets below each clear a single kind.
void CTextReport::Reset() {
    for (ReportField& field : fields) {
        if (!IsFilledIn(field.kind))
            continue;
        field.text.clear();
        field.marked = false;
        field.picture.reset();
    }
}

void CTextReport::ResetMeasures() {
    for (ReportField* field : FieldsOf(ReportFieldKind::Measure))
        field->text.clear();
}

void CTextReport::ResetCaptures() {
    for (ReportField* field : FieldsOf(ReportFieldKind::Image))
        field->picture.reset();
}

void CTextReport::ResetEntries() {
    for (ReportField* field : FieldsOf(ReportFieldKind::Entry))
        field->text.clear();
}

void CTextReport::SetDate() {
    // The clock is read once before the loop, so that all date fields agree. The text is stored,
    // and Draw shows this moment however much later it runs.
    const std::tm now = LocalTime();
    for (ReportField* field : FieldsOf(ReportFieldKind::Date))
        field->text = fmt::format("{:%Y-%m-%d}", now);
}

void CTextReport::SetTime() {
    // Read once for the same reason: fields filled one after another could otherwise differ by a
    // second.
    const std::tm now = LocalTime();
    for (ReportField* field : FieldsOf(ReportFieldKind::Time))
        field->text = fmt::format("{:%H:%M:%S}", now);
}

// A choice and a tick are a box before the field's text, marked with a cross.
void CTextReport::Draw(Canvas& canvas, Point corner) const {
    // Mapping, font and brush are set on a copy rather than on the caller's canvas.
    Canvas pen = canvas;
    pen.SetMapping(Mapping::Paper);
    for (const ReportField& field : fields) {
        const Rect box = PaperRect(corner, field);
        if (field.kind == ReportFieldKind::Image) {
            if (field.picture) {
                // Fitted in the device's own pixels: the page's hundredths of an inch are too
                // coarse to keep the picture's shape.
                const Point first = pen.ToDevice(box.TopLeft());
                const Point second = pen.ToDevice(box.BottomRight());
                // PaperRect puts the lower edge first, so the corners may come out upside down in
                // device pixels; InShape needs a positive width and height.
                const Rect area = Rect{first.x, first.y, second.x, second.y}.Normalized();
                Canvas device = pen;
                device.SetMapping(Mapping::Pixels);
                // The corners are already device positions, so no origin may be added to them
                // again.
                device.SetOrigin({});
                device.Blit(field.picture->View(), InShape(area, field.picture->GetSize()));
            } else if (drawFrames) {
                pen.SetBrush(std::nullopt);
                pen.Rectangle(box);
            }
            // An image field draws no text, and without a picture or frames it leaves its place
            // blank.
            continue;
        }
        // Despite its name this is in hundredths of an inch: 12 points give 1200 / 72, rounded to
        // 17.
        const int points = static_cast<int>(std::lround(field.fontPoints * 100 / 72));
        pen.SetFont(Font{.height = points});
        Point textAt = Paper(corner, field.left, field.top);
        if (field.kind == ReportFieldKind::Select || field.kind == ReportFieldKind::Check) {
            // A square as high as the text, hanging from the field's top left corner; the
            // subtraction goes down the page because y grows upwards.
            const Rect tick{textAt.x, textAt.y - points, textAt.x + points, textAt.y};
            pen.SetBrush(std::nullopt);
            pen.Rectangle(tick);
            if (field.marked) {
                pen.Line({tick.left, tick.top}, {tick.right, tick.bottom});
                pen.Line({tick.left, tick.bottom}, {tick.right, tick.top});
            }
            // Leaves a gap of half a text height after the square: at 17 the text starts 25 to the
            // right. The room for the text shrinks by as much.
            textAt.x += points * 3 / 2;
        }
        // Only the width is fitted; the height of the box plays no part.
        pen.SetFont(Font{.height = FittedHeight(pen, field.text, points, box.right - textAt.x)});
        pen.Text(textAt, field.text);
    }
}

// `at` must be in paper units, and `corner` the one given to Draw. The right and upper edges are
// outside the box, so fields that touch do not both match. Where boxes overlap the earliest field
// wins, and a point outside all of them gives null.
ReportField* CTextReport::PickField(Point corner, Point at) {
    for (ReportField& field : fields) {
        const Rect box = PaperRect(corner, field);
        if (at.x >= box.left && at.x < box.right && at.y >= box.top && at.y < box.bottom)
            return &field;
    }
    return nullptr;
}

}  // namespace kep
