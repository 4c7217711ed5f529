// What the last Find of a blob page found: the count and area figures of all objects, and the
// sizes of one chosen object, in pixels, inches or millimetres.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_sheet.h"

namespace kep {

class CAnalysisVision;
class CEngine;
class CKEDoc;

/// Pixel, inch or millimetre, as the pages' Unit list offers them.
enum class BlobUnit { Pixel = 0, Inch = 1, Millimetre = 2 };

/// The length of a pixel in the unit, from the engine's Y pixel size.
double BlobUnitScale(const CEngine& engine, int unit);

/// The pages' lines for printing and saving: the date and time, then each label padded to 25
/// characters and followed by the value as shown.
std::vector<std::string> BlobTextList(const std::vector<std::pair<std::string, std::string>>& rows);

/// Pokes the lines into the spreadsheet from its current cell down, each as two cells.
void SendBlobTextList(CEngine& engine, const std::vector<std::string>& lines);

class CBlobResultPage : public FormPage {
public:
    CBlobResultPage(CEngine& engine, CKEDoc* doc);

    void Update();

    int m_unit = 0;
    std::string m_count, m_percentage, m_minArea, m_maxArea, m_averageArea, m_medianArea,
        m_totalArea;

private:
    void OnActivate() override;
    std::vector<std::string> TextList() const;

    CEngine& m_engine;
    CKEDoc* m_doc;
};

class CBlobObjectPage : public FormPage {
public:
    CBlobObjectPage(CEngine& engine, CKEDoc* doc);

    void Update();

    int m_unit = 0;
    /// From 0; -1 for none.
    int m_object = -1;
    std::vector<std::string> m_indexes;
    std::string m_area, m_diameter, m_perimeter, m_sizeX, m_sizeY;

private:
    void OnActivate() override;
    std::vector<std::string> TextList() const;
    /// Labels the chosen object in the picture with its area and sizes.
    void Annotate();

    CEngine& m_engine;
    CKEDoc* m_doc;
};

}  // namespace kep
