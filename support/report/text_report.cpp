#include "support/report/text_report.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <cmath>

#include "platform/archive/archive.h"
#include "platform/archive/archive_file.h"
#include "platform/drawing/canvas.h"
#include "platform/drawing/picture.h"
#include "platform/text/text.h"
#include "platform/threads/clock.h"

namespace kep {
namespace {

/// "KRPT", then the version.
constexpr std::uint32_t kReportTag = 0x5450524B;
constexpr std::uint16_t kReportVersion = 1;
/// A page larger than a drawing sheet is no page.
constexpr double kLargestPage = 100.0;
constexpr double kLargestFont = 500.0;

/// Inches to hundredths of an inch, y upwards from the corner.
Point Paper(Point corner, double x, double y) {
    return {corner.x + static_cast<int>(std::lround(x * 100)),
            corner.y - static_cast<int>(std::lround(y * 100))};
}

Rect PaperRect(Point corner, const ReportField& field) {
    const Point topLeft = Paper(corner, field.left, field.top);
    const Point bottomRight = Paper(corner, field.right, field.bottom);
    return {topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
}

void Bounded(double& value, double least, double most) {
    if (!std::isfinite(value) || value < least || value > most)
        throw ArchiveError{"a report field outside the page"};
}

bool IsFilledIn(ReportFieldKind kind) {
    return kind != ReportFieldKind::Label;
}

}  // namespace

void ReportField::Serialize(Archive& ar) {
    ar.As<std::uint16_t>(kind);
    ar(name, text, left, top, right, bottom, fontPoints);
    ar.As<std::uint8_t>(marked);
    if (ar.IsLoading()) {
        for (double* edge : {&left, &top, &right, &bottom})
            Bounded(*edge, 0, kLargestPage);
        Bounded(fontPoints, 1, kLargestFont);
    }
}

void ReportField::Move(double across, double down) {
    left += across;
    right += across;
    top += down;
    bottom += down;
}

void CTextReport::Serialize(Archive& ar) {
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

bool CTextReport::Open(const std::filesystem::path& file) {
    CTextReport loaded;
    if (LoadArchive(file, [&](Archive& ar) { loaded.Serialize(ar); }) != LoadResult::Loaded)
        return false;
    *this = std::move(loaded);
    return true;
}

bool CTextReport::Save(const std::filesystem::path& file) {
    return SaveArchive(file, [&](Archive& ar) { Serialize(ar); });
}

ReportField* CTextReport::Find(std::string_view name) {
    const auto found = std::ranges::find_if(
        fields, [name](const ReportField& field) { return EqualNoCase(field.name, name); });
    return found == fields.end() ? nullptr : &*found;
}

std::vector<ReportField*> CTextReport::FieldsOf(ReportFieldKind kind) {
    std::vector<ReportField*> found;
    for (ReportField& field : fields) {
        if (field.kind == kind)
            found.push_back(&field);
    }
    return found;
}

ReportField& CTextReport::AddCopy(const ReportField& field, std::string name) {
    ReportField copy = field;
    copy.name = std::move(name);
    return fields.emplace_back(std::move(copy));
}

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
    const std::tm now = LocalTime();
    for (ReportField* field : FieldsOf(ReportFieldKind::Date))
        field->text = fmt::format("{:%Y-%m-%d}", now);
}

void CTextReport::SetTime() {
    const std::tm now = LocalTime();
    for (ReportField* field : FieldsOf(ReportFieldKind::Time))
        field->text = fmt::format("{:%H:%M:%S}", now);
}

// A choice and a tick are a box before the field's text, marked with a cross.
void CTextReport::Draw(Canvas& canvas, Point corner) const {
    Canvas pen = canvas;
    pen.SetMapping(Mapping::Paper);
    for (const ReportField& field : fields) {
        const Rect box = PaperRect(corner, field);
        if (field.kind == ReportFieldKind::Image) {
            if (field.picture)
                pen.Blit(field.picture->View(), box);
            else if (drawFrames) {
                pen.SetBrush(std::nullopt);
                pen.Rectangle(box);
            }
            continue;
        }
        const int points = static_cast<int>(std::lround(field.fontPoints * 100 / 72));
        pen.SetFont(Font{.height = points});
        Point textAt = Paper(corner, field.left, field.top);
        if (field.kind == ReportFieldKind::Select || field.kind == ReportFieldKind::Check) {
            const Rect tick{textAt.x, textAt.y - points, textAt.x + points, textAt.y};
            pen.SetBrush(std::nullopt);
            pen.Rectangle(tick);
            if (field.marked) {
                pen.Line({tick.left, tick.top}, {tick.right, tick.bottom});
                pen.Line({tick.left, tick.bottom}, {tick.right, tick.top});
            }
            textAt.x += points * 3 / 2;
        }
        pen.Text(textAt, field.text);
    }
}

ReportField* CTextReport::PickField(Point corner, Point at) {
    for (ReportField& field : fields) {
        const Rect box = PaperRect(corner, field);
        if (at.x >= box.left && at.x < box.right && at.y >= box.top && at.y < box.bottom)
            return &field;
    }
    return nullptr;
}

}  // namespace kep
