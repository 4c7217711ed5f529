// The pages of the tool sheet: each lists the program's tools of one type, shows the settings of
// one of them, and writes them into that tool ("Update") or the ticked groups of them into every
// selected tool ("Update All"). They change the engine's list copies only; the sheet's OK stores
// the copies over the program's tools.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/measpages/bulk/bulk_edit_page.h"
#include "engine/core/engine_text.h"

namespace kep {

class CEngine;
class CTool;
enum class ToolType : std::uint16_t;

/// What sets one page of the family apart from another.
struct ToolPageTraits {
    ToolType type;
    EngineText title;
    Phrase firstSize;           ///< The box of the second size value.
    Phrase secondSize;          ///< The box of the first.
    std::vector<Phrase> types;  ///< The edge types offered; none when the tool has no type.
    int intervals = 0;          ///< Entries of the interval list.
    bool fixedSpin = true;      ///< The fixed threshold has arrows, up to 50.
    bool doubledSize = false;   ///< The area tool shows its full extent, not half of it.
};

class CSelToolPage : public CBulkEditPage {
public:
    void TransferLine(int line, bool save, bool allFields) override;
    /// Whether the engine's list holds tools of the page's type.
    bool HasTools() const;

protected:
    CSelToolPage(CEngine& engine, ToolPageTraits traits, std::unique_ptr<CUpdateChoiceDlg> choice);

    void OnInit() override;

private:
    bool Has(UpdateGroup group) const;
    void Show(const CTool& tool);
    void Write(CTool& tool, bool allFields) const;
    void WriteAngles(CTool& tool, bool direction, bool sweep) const;

    CEngine& m_engine;
    ToolPageTraits m_traits;
    std::vector<UpdateGroup> m_groups;  ///< those of the choice dialog

    // Positions count in pixels from the image centre, upwards; angles are degrees.
    int m_x = 0;
    int m_y = 0;
    int m_angle = 0;
    int m_arc = 0;
    int m_firstSize = 50;
    int m_secondSize = 50;
    int m_type = -1;
    int m_edge = -1;
    int m_fit = -1;
    int m_interval = -1;
    int m_polarity = -1;
    int m_scan = -1;
    int m_filter = -1;
    int m_outlier = 0;
    int m_fixed = 0;
    int m_relative = 0;
    bool m_pause = false;
    bool m_export = false;
    bool m_focus = false;
    bool m_inView = false;
    int m_color = -1;
    bool m_showInView = false;
};

class CSelToolEdgePage : public CSelToolPage {
public:
    explicit CSelToolEdgePage(CEngine& engine);
};

class CSelToolCirclePage : public CSelToolPage {
public:
    explicit CSelToolCirclePage(CEngine& engine);
};

class CSelToolArcPage : public CSelToolPage {
public:
    explicit CSelToolArcPage(CEngine& engine);
};

class CSelToolLinewidthPage : public CSelToolPage {
public:
    explicit CSelToolLinewidthPage(CEngine& engine);
};

class CSelToolAreaPage : public CSelToolPage {
public:
    explicit CSelToolAreaPage(CEngine& engine);
};

}  // namespace kep
