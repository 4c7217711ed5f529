/*
 * Formats results as label texts and edits the style of a text annotation. The dialog works on its
 * own copy of the style: font and fill colour are changed in that copy at once, while the text and
 * the three style flags live in separate members bound to the form. GetStyle joins the two, so
 * callers take the outcome from there.
 */
#include "app/imaging/draw_text_dialog.h"

#include <fmt/format.h>
#include <QFontDialog>

#include "app/ui/desktop/qt_desktop.h"
#include "devbase/util/numeric.h"
#include "engine/core/control.h"
#include "engine/core/records/result.h"
#include "engine/engine.h"
#include "platform/drawing/canvas.h"

namespace kep {
namespace {

constexpr Size kFillSwatch{70, 25};
constexpr double kDegreesPerRadian = 57.29577951308232;
/// Degrees, minutes and seconds are split from this slightly shorter factor.
constexpr double kDegreesPerRadianForSeconds = 57.295780490442965;
constexpr int kMostFaceCharacters = 60;

// The unit factor is applied once for a length, squared for an area and cubed for a volume. With a
// factor of 25.4 and two digits, an area stored as 2 is shown as 1290.32.
std::string ResultText(CEngine& engine, const CResult& result) {
    const CONTROL_STRUCT& control = engine.GetControl();
    const double f = control.unitFactor;
    const int digits = control.resultDigits;
    const double value = result.m_dActual;
    const std::string unit = engine.GetUnitText(result);
    switch (result.m_wUnit) {
    case ResultUnit::Length:
        return fmt::format("{} = {:.{}f} {}", result.m_strName, value * f, digits, unit);
    case ResultUnit::Angle:
        // This form carries its own signs for degrees, minutes and seconds, so neither the unit
        // text nor the number of digits is used.
        if (control.angleUnit == AngleUnit::DegreesMinutesSeconds) {
            const DegMinSec angle = degree_to_second(value * kDegreesPerRadianForSeconds);
            return fmt::format("{} = {}º{}'{}\"", result.m_strName, angle.DegreesText(),
                               angle.minutes, angle.seconds);
        }
        return fmt::format("{} = {:.{}f} {}", result.m_strName, value * kDegreesPerRadian, digits,
                           unit);
    case ResultUnit::Area:
        return fmt::format("{} = {:.{}f} {}", result.m_strName, value * f * f, digits, unit);
    case ResultUnit::Volume:
        return fmt::format("{} = {:.{}f} {}", result.m_strName, value * f * f * f, digits, unit);
    }
    // Kinds without a case above are shown as stored, without a factor.
    return fmt::format("{} = {:.{}f} {}", result.m_strName, value, digits, unit);
}

QFont ToQtFont(const CDrawText& style) {
    QFont font{QString::fromStdString(style.fontFace)};
    // Qt refuses a pixel size of zero or less, so the height is raised to at least 1.
    font.setPixelSize(std::max(1, style.fontHeight));
    font.setBold((style.fontFlags & kFontBold) != 0);
    font.setItalic((style.fontFlags & kFontItalic) != 0);
    font.setUnderline((style.fontFlags & kFontUnderline) != 0);
    return font;
}

}  // namespace

// Results that the engine does not return are skipped, so a position in the list need not be the
// number of the result.
std::vector<std::string> ResultLabelTexts(CEngine& engine, bool valueOnly) {
    std::vector<std::string> texts;
    for (int i = 0; i < engine.GetResultTotal(); ++i) {
        const CResult* result = engine.GetResult(i);
        if (!result)
            continue;
        std::string text = ResultText(engine, *result);
        if (valueOnly) {
            // Cuts up to and including the first equals sign. "D1 = 2.50 mm" becomes " 2.50 mm",
            // with the space after the sign kept.
            if (const auto equals = text.find('='); equals != std::string::npos)
                text.erase(0, equals + 1);
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

// The flags are unpacked into booleans because the check boxes bind to them. The initial text
// comes from `text`, not from the style.
CDrawTextDlg::CDrawTextDlg(const CDrawText& style, std::string text,
                           std::vector<std::string> results)
    : FormDialog{Id::DrawText},
      m_text{std::move(text)},
      m_arrow{(style.styleFlags & kTextArrow) != 0},
      m_frame{(style.styleFlags & kTextFrame) != 0},
      m_opaque{(style.styleFlags & kTextOpaque) != 0},
      m_style{style} {
    SetLayout(Column{
        Choice(TextId::Text, m_text, Entries{std::move(results)}).Editable(),
        Row{
            Check(Id::Arrow, m_arrow),
            Check(Id::FrameName, m_frame),
            Check(Id::Opaque, m_opaque),
        },
        Row{
            Button(Id::FontButton, [this] { ChooseFont(); }),
            Button(Id::FillColor, [this] { ChooseFillColor(); }),
            Painted(
                "Fill", kFillSwatch,
                [this](Canvas& canvas) { canvas.Fill(Rect::Of(kFillSwatch), m_style.fillColor); }),
        },
    });
}

void CDrawTextDlg::ChooseFont() {
    bool chosen = false;
    const QFont font =
        QFontDialog::getFont(&chosen, ToQtFont(m_style), FrontWindow(), Tr(Id::FontButton).c_str());
    // Cancelling the font dialog leaves the style as it was.
    if (!chosen)
        return;
    // The limit counts UTF-16 units and is applied before the conversion, so no UTF-8 sequence is
    // cut in the middle by it.
    m_style.fontFace = font.family().left(kMostFaceCharacters).toStdString();
    // Qt reports a pixel size of -1 for a font that was set in points; the point size, rounded, is
    // then taken as the height.
    m_style.fontHeight =
        font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(std::lround(font.pointSizeF()));
    m_style.fontFlags = static_cast<std::uint8_t>((font.bold() ? kFontBold : 0) |
                                                  (font.italic() ? kFontItalic : 0) |
                                                  (font.underline() ? kFontUnderline : 0));
}

void CDrawTextDlg::ChooseFillColor() {
    if (const auto color = ChooseColor(m_style.fillColor)) {
        m_style.fillColor = *color;
        // The swatch is painted from `m_style.fillColor`, so it must be redrawn once the colour
        // has changed.
        Refresh();
    }
}

// `m_style` keeps the text and style flags it was built with; only the copy returned here has the
// current ones.
CDrawText CDrawTextDlg::GetStyle() const {
    CDrawText style = m_style;
    style.text = m_text;
    style.styleFlags = static_cast<std::uint8_t>(
        (m_arrow ? kTextArrow : 0) | (m_frame ? kTextFrame : 0) | (m_opaque ? kTextOpaque : 0));
    return style;
}

}  // namespace kep
