// A report page laid out in a template: fixed texts, and fields that the program or the operator
// fills with results, pictures, the date and time, entries, choices and ticks. Positions are in
// inches from the page's top left corner.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/rect.h"

namespace kep {

class Archive;
class Canvas;
class Picture;

enum class ReportFieldKind : std::uint16_t {
    Label = 0,  ///< Printed as the template has it.
    Measure = 70,
    Image = 71,
    Date = 72,
    Time = 73,
    Entry = 74,   ///< Typed by the operator.
    Select = 75,  ///< One of a group of choices, marked when chosen.
    Check = 76,   ///< A box, ticked or not.
};

struct ReportField {
    ReportFieldKind kind = ReportFieldKind::Label;
    std::string name;
    std::string text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double fontPoints = 10;
    bool marked = false;  ///< A select chosen, a check ticked.
    /// Of an image field; not kept in the template.
    std::shared_ptr<const Picture> picture;

    void Serialize(Archive& ar);
    void Move(double across, double down);
};

class CTextReport {
public:
    /// The margins are drawn on the screen only, as a guide for the layout.
    double pageWidth = 8.5;
    double pageHeight = 11;
    double leftMargin = 0.75;
    double rightMargin = 0.75;
    double topMargin = 0.75;
    double bottomMargin = 0.75;
    std::vector<ReportField> fields;

    void Serialize(Archive& ar);
    /// Replaces the report only when the whole file was read.
    bool Open(const std::filesystem::path& file);
    /// The same, saying in `problem` why a file was not read.
    bool Open(const std::filesystem::path& file, std::string& problem);
    bool Save(const std::filesystem::path& file);
    void ClearAll() { *this = CTextReport{}; }
    /// The page's width and height in hundredths of an inch.
    Size PageSize() const;

    /// Null when the report has no field of that name, by any letter case.
    ReportField* Find(std::string_view name);
    /// The fields of one kind, in the template's order.
    std::vector<ReportField*> FieldsOf(ReportFieldKind kind);
    /// Adds a copy of the field, renamed; the reference stays valid until the next addition.
    ReportField& AddCopy(const ReportField& field, std::string name);

    /// Empties what has been filled in: every field, the measures, the images or the entries.
    void Reset();
    void ResetMeasures();
    void ResetCaptures();
    void ResetEntries();
    /// Stamps the date and time fields, "2026-12-29" and "14:05:09", in local time.
    void SetDate();
    void SetTime();

    /// The page on paper mapping, its top left corner at `corner` (hundredths of an inch, y up).
    void Draw(Canvas& canvas, Point corner) const;
    /// The field under a point of the same mapping; null when none.
    ReportField* PickField(Point corner, Point at);

    /// The fields drawn in no frame, once the template's own layout is filled out.
    bool drawFrames = true;
};

}  // namespace kep
