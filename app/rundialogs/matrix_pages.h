// How a run over a matrix of parts proceeds, and which of its parts it measures.
#pragma once

#include <array>
#include <string>

#include "app/ui/form/form_sheet.h"
#include "engine/geometry/point.h"

namespace kep {

class CEngine;
class CKEDoc;
struct Point;
struct Size;

/// Alignment, the positions and spacings of the matrix, repetition, a program to load, and the
/// lights and zoom set at the start.
class CMatrixGridPage : public FormPage {
public:
    CMatrixGridPage(CEngine& engine, std::array<std::string, 2> lightNames);

private:
    void OnInit() override;
    bool OnApply() override;
    void Browse();
    bool IsGridInGrid() const;

    CEngine& m_engine;
    std::array<std::string, 2> m_lightNames;
    Item XyzGroup(const Phrase& title, const std::string& name, CDPoint& point) const;

    CDPoint m_distance, m_offset, m_spacing, m_subOffset, m_subSpacing, m_start, m_load;
    bool m_loadUnload = false;
    int m_alignment = -1;
    bool m_updateStart = false;
    bool m_autoLoad = false;
    std::string m_programFile;
    bool m_repeat = false;
    bool m_realign = false;
    int m_repeatCount = 0;
    int m_topLight = 0;
    int m_backLight = 0;
    int m_zoom = 0;
    bool m_lightingAndZoom = false;
    bool m_partId = false;
};

/// All parts, those clicked on a drawing of the matrix, or a random number of them. Clicks change
/// the matrix at once.
class CMatrixGridLayoutPage : public FormPage {
public:
    explicit CMatrixGridLayoutPage(CEngine& engine);

private:
    void OnInit() override;
    bool OnApply() override;
    void Paint(class Canvas& canvas) const;
    void Press(Point at, Size area);
    void Reverse();
    void Lay(Size area) const;

    CEngine& m_engine;
    int m_measureType = -1;
    int m_randomCount = 0;
};

/// Pages of the sheet, as bits: 1 the parameters, 2 the layout.
enum MatrixPages { kMatrixParameters = 1, kMatrixLayout = 2 };

/// True after OK, when the pages have written their values and the views were told.
bool SetUpRunMatrix(CKEDoc& doc, int pages = kMatrixParameters | kMatrixLayout);
/// After the supervisor's password.
void SetUpMatrixCommand(CKEDoc& doc);

}  // namespace kep
