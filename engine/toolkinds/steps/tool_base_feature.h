// What the steps that run an image tool have in common: how the tool's record becomes the shape and
// the values that later steps build on, and how that shape is drawn and described.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/handlers/feature.h"

namespace kep {

class CTool;

class CToolBaseFeature : public CFeature {
public:
    using CFeature::CFeature;

    /// Stores the active tool as the step's, with the point that it found.
    bool Calculation(CItem& item, bool showMessages) override;
    void Draw(CItem& item) override;
    bool GetSetup(CItem& item, int layout) override;
    /// In modes 1 and 11 the tool also moves in the image, to make up for a stage that stays home.
    bool Shift(CItem& item, const CDPoint& offset, int mode) override;

    // For both, the record's edge points are in machine coordinates.

    /// Decides what the step gives to later ones, and takes its prompt and its values.
    void SetItemFromTool(CItem& item);
    /// Takes the values of a run. The step keeps the shape that it was taught as.
    void UpdateItemFromTool(CItem& item);

protected:
    /// "07 Tool, Edge, 3)" for an index, or "Point3 : Tool (Edge, 3)" for `kWithName`.
    std::string DescribeTool(int index, const CItem& item, std::string_view reference = {}) const;
    /// Marks a new item as this kind's, and stores the active tool for it.
    void AdoptWithActiveTool(CItem& item);
    /// Notes the lights and the field of view in the item, and gives the operator the joystick.
    void StoreMachineSettings(CItem& item);
    /// Beeps and tells the operator; returns false.
    static bool ReportToolFailure();

private:
    /// Fits the edge points if there are at least `fewestPoints`; else takes the tool's own line.
    bool TakeLine(CItem& item, const CTool& tool, int fewestPoints) const;
};

}  // namespace kep
