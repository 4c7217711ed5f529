// Writes the engine's set-up list: the lines of text that describe the current step. A kind's
// GetSetup is one call: `return SetupList{Engine()}.GetCircleSetup(GetItemName(), item);`
#pragma once

#include <string>
#include <string_view>

namespace kep {

class CDLine;
class CDPoint;
class CEngine;
struct CItem;
enum class EngineText;

/// Lengths are written in the display unit, and points in the active frame.
class SetupList {
public:
    explicit SetupList(CEngine& engine) : m_engine(engine) {}

    // These replace the list with the step's name, the title and its values; a step without valid
    // data gets its name alone. They all return true.

    bool GetPointSetup(std::string_view title, const CItem& item);
    /// Adds the laser's height, whether the step is valid or not.
    bool GetLaserPointSetup(std::string_view title, const CItem& item);
    /// The points of the first two sources.
    bool GetPoint2Setup(std::string_view title, const CItem& item);
    /// With a negative `layout`, the values are appended to the list instead.
    bool GetLineSetup(std::string_view title, const CItem& item, int layout = 0);
    bool GetCircleSetup(std::string_view title, const CItem& item);
    bool GetBallSetup(std::string_view title, const CItem& item);
    bool GetPointLineSetup(std::string_view title, const CItem& item);
    bool GetPlaneSetup(std::string_view title, const CItem& item);
    bool GetEllipseSetup(std::string_view title, const CItem& item);
    bool GetAreaSetup(std::string_view title, const CItem& item);
    bool GetLinewidthSetup(std::string_view title, const CItem& item);
    bool GetSlotSetup(std::string_view title, const CItem& item);
    /// One line: the size of the step's position group, and while a program runs its place in it.
    bool GetGroupSetup(std::string_view title, const CItem& item);

    // These shapes have no description, and leave the list as it is.

    bool Get3DLineSetup(std::string_view /*title*/, const CItem&) { return true; }
    bool GetBallGridSetup(std::string_view /*title*/, const CItem&) { return true; }

    // These append.

    /// The coordinates, in the frame `frameOffset` further along the chain than the active one.
    void GetPointSetup(CDPoint point, int frameOffset = 0);
    /// The angles with the axes, and the straightness.
    void GetLineSetup(const CDLine& line);
    void AddLength(std::string_view label, double inches);
    void AddArea(std::string_view label, double squareInches, int digits);

private:
    bool Begin(std::string_view title, const CItem& item, bool showTitle = true);
    bool BeginWithPoint(std::string_view title, const CItem& item);
    bool DescribeOblong(std::string_view title, const CItem& item, EngineText first,
                        EngineText second);
    void AddValue(std::string_view label, double shown, int digits);
    void AddAxisAngle(char axis, double radians);

    CEngine& m_engine;
};

/// Whether the machine works outside the XY plane, so that texts name planes and angles with Z.
bool MeasuresInSpace(const CEngine& engine);

/// 28°38' 52", with the signed degrees padded to `degreesWidth` as by printf.
std::string DegMinSecText(double degrees, int degreesWidth = 0);

}  // namespace kep
