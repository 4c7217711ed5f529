// The settings of an image tool, by name. They live in its current record; nothing here checks a
// value, keeps the tool inside the image or draws it.
#pragma once

#include <cstdint>

#include "devbase/util/plane_geometry.h"
#include "engine/tools/base/placement.h"
#include "engine/tools/finders/tool.h"
#include "engine/tools/finders/tool_results.h"

namespace kep {

/// A sector, in eighths of a turn. Straight tools keep the length of their guide line in `start`.
struct ToolAngles {
    double start = 0.0;
    double end = 0.0;

    friend bool operator==(ToolAngles, ToolAngles) = default;
};

/// The focus tool's sweep, which takes the place of the angles in its record.
struct FocusParam {
    double range = 0.0;  ///< Inches.
    double time = 0.0;   ///< Seconds.
};

class CToolParameters {
public:
    virtual ~CToolParameters() = default;

    /// The current record.
    CTool& Get() { return m_Tool; }
    const CTool& Get() const { return m_Tool; }
    void SetTool(const CTool& record) { m_Tool = record; }
    ToolType GetID() const { return m_Tool.m_wType; }

    // Place
    Point GetPos() const { return m_Tool.GetPos(); }
    void SetPos(Point position) { m_Tool.SetPos(position); }
    ToolSize GetSize() const { return {m_Tool.m_wSizeX, m_Tool.m_wSizeY}; }
    void SetSize(ToolSize size) { m_Tool.SetSize(size.x, size.y); }
    double GetDirection() const { return m_Tool.m_dDirection; }
    ToolPlacement GetPlacement() const { return {GetPos(), GetSize(), GetDirection()}; }
    void SetPlacement(const ToolPlacement& place) {
        SetPos(place.center);
        SetSize(place.size);
        m_Tool.m_dDirection = place.direction;
    }
    ToolAngles GetAngle() const { return {m_Tool.m_dStartAngle, m_Tool.m_dEndAngle}; }
    /// An end before the start lies in the next turn. Only the arc tool may refuse.
    virtual void SetAngle(ToolAngles angles) {
        m_Tool.m_dStartAngle = angles.start;
        m_Tool.m_dEndAngle = angles.end < angles.start ? angles.end + kFullTurn : angles.end;
    }
    Rect GetROI() const { return m_Tool.m_rcROI; }
    void SetROI(const Rect& region) { m_Tool.m_rcROI = region; }
    /// Of the position from the middle of the region of interest.
    Point GetTemplateOffset() const { return GetPos() - GetROI().Center(); }
    /// The offset follows from position and region, so there is nothing to store.
    void SetTemplateOffset(Point) {}
    int GetPole() const { return m_Tool.m_wPole; }
    void SetPole(int pole) { m_Tool.m_wPole = Word(pole); }
    int GetColor() const { return m_Tool.m_wColor; }
    void SetColor(int color) { m_Tool.m_wColor = Word(color); }

    // Search
    Polarity GetPolarity() const { return m_Tool.GetPolarity(); }
    void SetPolarity(Polarity polarity) { m_Tool.SetPolarity(polarity); }
    template <class Type = EdgeType>
    Type GetEdgeType() const {
        return m_Tool.GetEdgeType<Type>();
    }
    template <class Type>
    void SetEdgeType(Type type) {
        m_Tool.SetEdgeType(type);
    }
    CircleFit GetCircle() const { return m_Tool.GetCircle(); }
    void SetCircle(CircleFit fit) { m_Tool.SetCircle(fit); }
    NoiseFilter GetNoiseFilter() const { return m_Tool.GetNoiseFilter(); }
    void SetNoiseFilter(NoiseFilter filter) { m_Tool.SetNoiseFilter(filter); }
    int GetMultipLine() const { return m_Tool.GetMultipLine(); }
    void SetMultipLine(int lines) { m_Tool.SetMultipLine(lines); }
    int GetInterval() const { return m_Tool.m_wInterval; }
    void SetInterval(int interval) { m_Tool.m_wInterval = Word(interval); }
    int GetFixThreshold() const { return m_Tool.m_wFixThreshold; }
    void SetFixThreshold(int threshold) { m_Tool.m_wFixThreshold = Word(threshold); }
    int GetRelThreshold() const { return m_Tool.m_wRelThreshold; }
    void SetRelThreshold(int percent) { m_Tool.m_wRelThreshold = Word(percent); }
    double GetThreshold() const { return m_Tool.m_dThreshold; }
    void SetThreshold(double threshold) { m_Tool.m_dThreshold = threshold; }
    double GetOutlier() const { return m_Tool.m_dOutlier; }
    void SetOutlier(double percent) { m_Tool.m_dOutlier = percent; }
    BytePair GetRank() const { return m_Tool.GetRank(); }
    void SetRank(BytePair rank) { m_Tool.SetRank(rank); }
    BytePair GetContrast() const { return m_Tool.GetContrast(); }
    void SetContrast(BytePair contrast) { m_Tool.SetContrast(contrast); }
    FocusType GetFocusType() const { return m_Tool.GetFocusType(); }
    void SetFocusType(FocusType type) { m_Tool.SetFocusType(type); }
    FocusParam GetFocusParam() const { return {m_Tool.m_dStartAngle, m_Tool.m_dEndAngle}; }
    void SetFocusParam(FocusParam sweep) {
        m_Tool.m_dStartAngle = sweep.range;
        m_Tool.m_dEndAngle = sweep.time;
    }

    // Switches. The scan sign and the convolution are one bit.
    bool GetScanSign() const { return m_Tool.GetFlag(ToolFlag::ScanSign); }
    void SetScanSign(bool outwards) { m_Tool.SetFlag(ToolFlag::ScanSign, outwards); }
    bool IfCentroid() const { return m_Tool.GetFlag(ToolFlag::Centroid); }
    void EnableCentroid(bool on) { m_Tool.SetFlag(ToolFlag::Centroid, on); }
    bool IfConvolution() const { return m_Tool.GetFlag(ToolFlag::Convolution); }
    void EnableConvolution(bool on) { m_Tool.SetFlag(ToolFlag::Convolution, on); }
    bool IfExpected() const { return m_Tool.GetFlag(ToolFlag::Expected); }
    void EnableExpected(bool on) { m_Tool.SetFlag(ToolFlag::Expected, on); }
    bool IfExported() const { return m_Tool.GetFlag(ToolFlag::Export); }
    void EnableExport(bool on) { m_Tool.SetFlag(ToolFlag::Export, on); }
    bool IfFocus() const { return m_Tool.GetFlag(ToolFlag::Focus); }
    void EnableFocus(bool on) { m_Tool.SetFlag(ToolFlag::Focus, on); }
    bool IfInView() const { return m_Tool.GetFlag(ToolFlag::InView); }
    void EnableInView(bool on) { m_Tool.SetFlag(ToolFlag::InView, on); }
    bool IfPause() const { return m_Tool.GetFlag(ToolFlag::Pause); }
    void EnablePause(bool on) { m_Tool.SetFlag(ToolFlag::Pause, on); }
    bool IfMultipEdge() const { return m_Tool.GetFlag(ToolFlag::MultipEdge); }
    void EnableMultipEdge(bool on) { m_Tool.SetFlag(ToolFlag::MultipEdge, on); }
    bool IfOutlier() const { return m_Tool.GetFlag(ToolFlag::Outlier); }
    void EnableOutlier(bool on) { m_Tool.SetFlag(ToolFlag::Outlier, on); }
    bool IfValid() const { return m_Tool.GetFlag(ToolFlag::Valid); }
    void EnableValid(bool on) { m_Tool.SetFlag(ToolFlag::Valid, on); }

    // Results. The centre's z is the main measure of many kinds, such as a diameter.
    DPOINT GetCenter() const {
        return {m_Tool.m_dCenterX, m_Tool.m_dCenterY, ToolResultView{m_Tool}.MainMeasure()};
    }
    void SetCenter(const DPOINT& center) {
        m_Tool.SetCenter({center.x, center.y});
        ToolResultView{m_Tool}.SetMainMeasure(center.z);
    }
    int GetEdgeTotal() const { return m_Tool.GetEdgeTotal(); }
    /// Null when there is no such point.
    const EdgeStruct* GetEdge(int index) const {
        return index >= 0 && index < GetEdgeTotal() ? &m_Tool.m_pEdge[index] : nullptr;
    }

protected:
    CTool m_Tool;

private:
    static std::uint16_t Word(int value) { return static_cast<std::uint16_t>(value); }
};

}  // namespace kep
