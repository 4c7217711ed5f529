// The settings of the active tool, as `CToolParameters` describes them. Setting one draws nothing.
// Without an active tool every value is zero and stays so.
#pragma once

#include "engine/core/facet.h"

namespace kep {

struct BytePair;
struct DPOINT;
struct EdgeStruct;
struct FocusParam;
struct Point;
struct Rect;
struct ToolAngles;
enum class CircleFit;
enum class FocusType;
enum class NoiseFilter;
enum class Polarity;

class ToolParameterFacet : public Facet<ToolParameterFacet> {
public:
    int GetToolColor() const;
    /// Without an active tool, the camera takes the colour.
    void SetToolColor(int color);
    /// Null when there is no such point.
    const EdgeStruct* GetToolEdge(int index) const;

    ToolAngles GetToolAngle() const;
    void SetToolAngle(ToolAngles angles);
    Rect GetToolROI() const;
    void SetToolROI(const Rect& region);
    int GetToolPole() const;
    void SetToolPole(int pole);

    Polarity GetToolPolarity() const;
    void SetToolPolarity(Polarity polarity);
    /// The value of the enum that the tool's kind keeps there.
    int GetToolEdgeType() const;
    void SetToolEdgeType(int type);
    CircleFit GetToolCircle() const;
    void SetToolCircle(CircleFit fit);
    NoiseFilter GetToolNoiseFilter() const;
    void SetToolNoiseFilter(NoiseFilter filter);
    int GetToolMultipLine() const;
    void SetToolMultipLine(int lines);
    int GetToolInterval() const;
    void SetToolInterval(int interval);
    int GetToolFixThreshold() const;
    void SetToolFixThreshold(int threshold);
    int GetToolRelThreshold() const;
    void SetToolRelThreshold(int percent);
    double GetToolThreshold() const;
    void SetToolThreshold(double threshold);
    double GetToolOutlier() const;
    void SetToolOutlier(double percent);
    BytePair GetToolRank() const;
    void SetToolRank(BytePair rank);
    BytePair GetToolContrast() const;
    void SetToolContrast(BytePair contrast);
    bool GetToolScanSign() const;
    void SetToolScanSign(bool outwards);
    FocusType GetToolFocusType() const;
    void SetToolFocusType(FocusType type);
    FocusParam GetToolFocusParam() const;
    void SetToolFocusParam(FocusParam sweep);

    DPOINT GetToolCenter() const;
    void SetToolCenter(const DPOINT& center);
    Point GetToolTemplateOffset() const;
    void SetToolTemplateOffset(Point offset);

    bool IfToolCentroid() const;
    void EnableToolCentroid(bool on);
    bool IfToolConvolution() const;
    void EnableToolConvolution(bool on);
    bool IfToolExpected() const;
    void EnableToolExpected(bool on);
    bool IfToolExport() const;
    void EnableToolExport(bool on);
    bool IfToolFocus() const;
    void EnableToolFocus(bool on);
    bool IfToolInView() const;
    void EnableToolInView(bool on);
    bool IfToolPause() const;
    void EnableToolPause(bool on);
    bool IfToolMultipEdge() const;
    void EnableToolMultipEdge(bool on);
    bool IfToolOutlier() const;
    void EnableToolOutlier(bool on);
};

}  // namespace kep
