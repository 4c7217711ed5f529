/*
 * Builds the small forms that ask for the numbers of a picture command, and runs the spatial
 * filters from a list. The constructors bind form fields to members and put the limits on the
 * fields, so the members hold both the opener's starting values and the operator's answer. The
 * filters that need a single number share one class, which takes its caption, label and range from
 * a table. SpatialFilter goes further than the forms: it shows its own list and applies the chosen
 * kernel to the picture.
 */
#include "app/imaging/image_process_dialogs.h"

#include <array>
#include <utility>
#include <vector>

#include "app/ui/dialogs/pick_dialogs.h"
#include "app/ui/language/phrase.h"
#include "support/picture/lead_image.h"
#include "support/picture/picture_filters.h"

namespace kep {
namespace {

// Upper limit in pixels for a side of the new size; width and height are limited separately.
constexpr int kLargestSide = 32000;

// What one filter's dialog shows: its caption, the label and unit beside the number, and both ends
// of the spin range. The unit is empty for plain counts such as levels.
struct ChangeRow {
    CommandId caption;
    Id label;
    const char* unit;
    int least, most;
};

/// By dialog number; the ranges are those of the filters.
constexpr std::array<ChangeRow, DlgChange::kDialogs> kChanges{{
    {CommandId::Median, Id::Size, "pixels", 1, 32},
    {CommandId::Average, Id::Size, "pixels", 1, 32},
    {CommandId::Posterize, Id::Levels, "", 2, 64},
    {CommandId::Sharpen, Id::Percent, "%", 0, 100},
    {CommandId::Brightness, Id::Percent, "%", -100, 100},
    {CommandId::Contrast, Id::Percent, "%", -100, 100},
    {CommandId::HistoContrast, Id::Percent, "%", 0, 49},
    {CommandId::Hue, Id::Angle, "degrees", -360, 360},
    {CommandId::Saturation, Id::Percent, "%", -100, 100},
    {CommandId::Mosaic, Id::Size, "pixels", 1, 256},
    {CommandId::Solarize, Id::Threshold, "", 0, 255},
}};

// Looks the row up by position, so the table must keep the order of the dialog numbers. A number
// outside 0 to 10 falls back to row 0: 11 or -1 opens as the median filter, with a range of 1 to
// 32.
const ChangeRow& ChangeOf(int dialog) {
    return kChanges[static_cast<std::size_t>(dialog >= 0 && dialog < DlgChange::kDialogs ? dialog
                                                                                         : 0)];
}

}  // namespace

DlgSize::DlgSize(Phrase caption, Size size)
    : FormDialog{std::move(caption)}, m_width{size.width}, m_height{size.height} {
    SetLayout(Group{Id::ImageSize, Form{
                                       Field(Id::ImageWidthField, m_width).Spin(1, kLargestSide),
                                       Field(Id::ImageHeightField, m_height).Spin(1, kLargestSide),
                                   }});
}

DlgAngle::DlgAngle(int mode)
    : FormDialog{mode == kShear ? CommandId::ShearImage : CommandId::RotateImage} {
    // The layout is settled once, here, and any mode but kShear builds the turning form. A lean
    // stops at 45 degrees, where the shift already equals the distance it is measured over; a turn
    // may go a full circle either way.
    if (mode == kShear) {
        SetLayout(Form{
            Field(Id::Angle, m_degrees).Unit("degrees").Digits(2).Spin(-45, 45),
            Choice(Id::Direction, m_direction, {Id::Horizontal, Id::Vertical}),
        });
    } else {
        SetLayout(Column{
            Form{Field(Id::Angle, m_degrees).Unit("degrees").Digits(2).Spin(-360, 360)},
            Check(Id::EnlargeToKeepCorners, m_grow),
        });
    }
}

// The base class is built before the body runs, so the row is looked up once for the caption and
// again for the field. For dialog 4 both give the brightness row, and the value is edited from
// -100 to 100 percent.
DlgChange::DlgChange(int dialog, int value) : FormDialog{ChangeOf(dialog).caption}, m_value{value} {
    const ChangeRow& row = ChangeOf(dialog);
    SetLayout(Form{Field(row.label, m_value).Unit(row.unit).Spin(row.least, row.most)});
}

DlgGamma::DlgGamma(double gamma) : FormDialog{CommandId::GammaCorrect}, m_gamma{gamma} {
    // The range leaves out zero, for which a gamma curve has no meaning; a gamma of 1 changes
    // nothing.
    SetLayout(Form{Field(Id::Gamma, m_gamma).Digits(2).Spin(0.1, 10)});
}

DlgNoise::DlgNoise(bool colour, int amount, int channel)
    : FormDialog{CommandId::AddNoise}, m_amount{amount}, m_channel{channel}, m_colour{colour} {
    // The channel list is given the address of m_colour, so the flag has to be a member that lives
    // as long as the form. For a grey picture the list is disabled.
    SetLayout(Form{
        Field(Id::Amount, m_amount).Unit("%").Spin(0, 100),
        Choice(Id::Channel, m_channel, {TextId::All, TextId::Red, TextId::Green, TextId::Blue})
            .EnabledIf(&m_colour),
    });
}

DlgEmboss::DlgEmboss(int direction, int depth)
    : FormDialog{CommandId::Emboss}, m_direction{direction}, m_depth{depth} {
    // The position in this list is the direction's number, from Up as 0 to UpLeft as 7, so
    // reordering the choices would change what m_direction means.
    SetLayout(Form{
        Choice(Id::Direction, m_direction,
               {Id::Up, Id::UpRight, Id::Right, Id::DownRight, Id::Down, Id::DownLeft, Id::Left,
                Id::UpLeft}),
        Field(Id::Depth, m_depth).Spin(0, 10),
    });
}

DlgDualRange::DlgDualRange(Phrase caption, int low, int high)
    : FormDialog{std::move(caption)}, m_low{low}, m_high{high} {
    SetLayout(Form{
        Field(Id::Low, m_low).Spin(0, 255),
        Field(Id::High, m_high).Spin(0, 255),
    });
}

// The names shown are made from the same rows, in the same order, as the kernels, so the list's
// index leads straight to the kernel: for Laplacian, index 1 is EightNeighbours and gives
// Laplacian8. After a valid choice the result is whatever the picture's own filter call returns.
bool SpatialFilter(CLeadImage& image, FilterFamily family) {
    struct Variant {
        Id name;
        SpatialKernel kernel;
    };
    using enum SpatialKernel;
    const auto variants = [family]() -> std::vector<Variant> {
        switch (family) {
        case FilterFamily::Gradient:
            return {{Id::Up, GradientNorth},   {Id::UpRight, GradientNorthEast},
                    {Id::Right, GradientEast}, {Id::DownRight, GradientSouthEast},
                    {Id::Down, GradientSouth}, {Id::DownLeft, GradientSouthWest},
                    {Id::Left, GradientWest},  {Id::UpLeft, GradientNorthWest}};
        case FilterFamily::Laplacian:
            return {{Id::FourNeighbours, Laplacian4},
                    {Id::EightNeighbours, Laplacian8},
                    {Id::Diagonal, LaplacianDiagonal}};
        case FilterFamily::LineSegment:
            return {{Id::Horizontal, LineHorizontal},
                    {Id::Vertical, LineVertical},
                    {Id::LeftDiagonal, LineLeftDiagonal},
                    {Id::RightDiagonal, LineRightDiagonal}};
        case FilterFamily::Prewitt:
            return {{Id::Horizontal, PrewittHorizontal}, {Id::Vertical, PrewittVertical}};
        case FilterFamily::ShiftAndDifference:
            return {{Id::Horizontal, ShiftHorizontal},
                    {Id::Vertical, ShiftVertical},
                    {Id::Diagonal, ShiftDiagonal}};
        case FilterFamily::Sobel:
            return {{Id::Horizontal, SobelHorizontal}, {Id::Vertical, SobelVertical}};
        }
        return {};
    }();
    // Indexed by the family's number, so the order must follow the enumerators; a new family needs
    // an entry here as well as a case above.
    static constexpr CommandId kCaptions[] = {
        CommandId::Gradient, CommandId::Laplacian,          CommandId::LineSegment,
        CommandId::Prewitt,  CommandId::ShiftAndDifference, CommandId::Sobel,
    };
    std::vector<std::string> names;
    for (const Variant& variant : variants)
        names.push_back(Tr(variant.name));
    CListSelectDlg list{kCaptions[static_cast<int>(family)], names};
    // The index is tested as well as the answer, so that a list closed without a valid choice
    // leaves the picture alone.
    if (!list.DoModal() || list.m_index < 0 || list.m_index >= static_cast<int>(variants.size()))
        return false;
    return image.DoSpatialFilter(
        static_cast<int>(variants[static_cast<std::size_t>(list.m_index)].kernel));
}

}  // namespace kep
