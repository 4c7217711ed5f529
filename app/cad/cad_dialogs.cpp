/*
 * Builds the two dialogs of the drawing commands and turns their choices into values for the
 * opener. The layouts tie each control to a public member, which the opener sets before showing
 * the dialog and reads afterwards. Parts that do not apply are hidden by conditions, while their
 * members keep their values. Neither dialog reads or writes a drawing itself: Browse only picks a
 * name, and KindMask only packs the ticks into a filter.
 */
#include "app/cad/cad_dialogs.h"

#include <filesystem>
#include <optional>

#include "app/ui/language/phrase.h"
#include "cad/cad_convert.h"
#include "engine/core/engine_text.h"
#include "platform/ui/desktop.h"

namespace kep {
namespace {

constexpr int kFileNameWidth = 56;  ///< in characters

}  // namespace

// The shifts stay text in the display unit; Mask::Decimal limits what can be typed, and converting
// them is left to the opener.
CCadExportDlg::CCadExportDlg(bool showsZ, bool offersEdgePoints)
    : FormDialog{Phrase("CAD ") + Phrase(Id::Export)} {
    // Takes the member by reference, so that the field edits the dialog's own string and not a
    // copy.
    const auto shift = [](Phrase caption, std::string& value) {
        return Field(caption, value).Accepts(Mask::Decimal);
    };
    SetLayout(Column{
        Group{Id::Export,
              Column{
                  // Wide enough for the installation's result folder and the file's name.
                  Row{Field(Id::FileName, m_fileName).Width(kFileNameWidth),
                      Button(TextId::Browse, [this] { Browse(); })},
                  Form{Choice(Id::Format, m_format, {"DXF"})},
              }},
        Row{
            Column{
                Check(TextId::EdgePoint, m_edgePoints).ShownIf([offersEdgePoints] {
                    // Captured by value, because the parameter is gone once the constructor has
                    // returned, while the condition belongs to the layout.
                    return offersEdgePoints;
                }),
                Check(TextId::Feature, m_features),
                Check(TextId::Tolerance, m_tolerances),
                Check(TextId::Laser, m_laserLines),
            },
            Group{Id::ShiftFeatureTo,
                  Column{
                      Form{
                          shift("X", m_shiftX),
                          shift("Y", m_shiftY),
                          shift("Z", m_shiftZ).ShownIf([showsZ] { return showsZ; }),
                      },
                      Check(Id::OffsetToSelection, m_offsetToSelection),
                  }},
        },
    });
}

// Starts from the name now in the field: "results/part1.dxf" opens the folder "results" with
// "part1.dxf" proposed, and a bare "part1.dxf" gives an empty folder. If the operator cancels, the
// name stays as it was.
void CCadExportDlg::Browse() {
    const std::filesystem::path current{m_fileName};
    const std::optional<std::filesystem::path> file = Desktop::Current().ChooseFile({
        .purpose = FileRequest::Purpose::Save,
        .filter = m_format == 0 ? "*.dxf" : "*.*",
        .defaultExtension = "*",
        .folder = current.parent_path(),
        .name = current.filename().string(),
    });
    if (file) {
        m_fileName = file->string();
        // The field shows the new name only after a refresh, since the member was changed from
        // code.
        Refresh();
    }
}

CCadImportDlg::CCadImportDlg(Mode mode, bool offersGroups)
    : FormDialog{Id::CadImport}, m_mode{mode} {
    const bool converting = m_mode == Mode::Conversion;
    // Reads m_kindsLocked when asked, not now, so the opener can still lock the kinds after
    // construction.
    const form::Condition unlocked{[this] { return !m_kindsLocked; }};
    // The place in this list is the value of m_conversion. Group is added last, so that feature
    // stays 0 and measurement 1 whether or not groups are offered.
    std::vector<Phrase> conversions{TextId::Feature, Id::Measurement};
    if (offersGroups)
        conversions.emplace_back(Id::Group);
    // A conversion shows the alignment and the conversion; an overlay shows the drawing's unit
    // instead.
    SetLayout(Column{
        Group{TextId::Feature,
              Grid{
                  Row{Check(EngineText::Point, m_point).EnabledIf(unlocked),
                      Check(Id::Vertex, m_vertex).EnabledIf(unlocked),
                      Check(EngineText::Circle, m_circle).EnabledIf(unlocked)},
                  Row{Check(EngineText::Arc, m_arc).EnabledIf(unlocked),
                      Check(EngineText::Line, m_line).EnabledIf(unlocked),
                      Check(Id::Solid, m_solid).EnabledIf(unlocked)},
              }},
        Form{
            Choice(Id::Alignment, m_alignment,
                   {TextId::None, EngineText::Circle, EngineText::Point, Id::Vertex})
                .ShownIf([converting] { return converting; }),
            Choice(Id::Conversion, m_conversion, std::move(conversions)).ShownIf([converting] {
                return converting;
            }),
            Choice(TextId::Unit, m_unit, {"IN", "MM"}).ShownIf([converting] {
                return !converting;
            }),
        },
    });
}

// Locked kinds count as well, since only the ticks are looked at. With the default ticks the mask
// is kFilterCircles alone; ticking the solid adds 128. With nothing ticked it is 0.
std::uint16_t CCadImportDlg::KindMask() const {
    constexpr std::uint16_t kSolidBit = 128;
    std::uint16_t mask = 0;
    const auto take = [&mask](bool on, std::uint16_t bit) {
        if (on)
            mask |= bit;
    };
    take(m_point, kFilterPoints);
    take(m_vertex, kFilterVertices);
    take(m_circle, kFilterCircles);
    take(m_arc, kFilterArcs);
    take(m_line, kFilterLines);
    take(m_solid, kSolidBit);
    return mask;
}

}  // namespace kep
