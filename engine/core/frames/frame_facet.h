// The datum frames of the part program, and the conversions between machine coordinates and the
// frame that is in force at a program line. Frame and line numbers are -1 for "none", and a
// conversion without a frame leaves its argument as it is.
#pragma once

#include "engine/core/facet.h"

#include <string>
#include <string_view>

namespace kep {

class CDPoint;
class CFrame;
class FrameTable;

/// The name of frame 0, whose origin is where the program's first step was taught.
inline constexpr std::string_view kBaseFrameName = "MCS";

class FrameFacet : public Facet<FrameFacet> {
public:
    FrameFacet();

    FrameTable& GetFrameTable();
    const FrameTable& GetFrameTable() const;

    int GetFrameTotal() const;
    /// Null outside the table; valid until a frame is added or deleted.
    CFrame* GetFrameStruct(int number);
    int GetFrameLine(int number) const;

    /// The frame in force at a line: a step's own frame is in force at its line already.
    /// A negative line gives the last frame.
    int FindFrame(int line);
    /// The frame in force as a run comes to a line. Tool positions are kept in it, because the hits
    /// of a frame step are measured before its frame is. A negative line gives the last frame.
    int FindFrameBefore(int line) const;
    /// The first frame of exactly that name.
    int FindFrame(std::string_view name) const;
    /// The line of the step of that name; 0 for the base frame.
    int FindFrameLine(std::string_view name);
    /// The name of the frame in force at a line, or "None".
    std::string GetFrameName(int line) const;
    /// The name of the frame that a step taught now comes under, or "None".
    std::string GetEditFrameName() const;
    /// How many frames a step at that line can use; for a negative line, a step taught now.
    int GetValidFrameTotal(int line);

    int GetActiveFrameNumber() const;
    /// Clamps the number into the table.
    void SetActiveFrameNumber(int number);

    /// Machine coordinates into a frame, given by number, by line (and `extra` frames further
    /// along the chain) or by the name of a frame or a step. An unknown name means the last frame.
    void GetFrame(CDPoint& point, int number) const;
    void GetFrame(int line, CDPoint& point, int extra = 0);
    void GetFrame(int line, CFrame& frame);
    void GetFrame(std::string_view name, CDPoint& point);

    /// Back into machine coordinates. Here a name is that of a step, or the base frame's.
    void GetReverseFrame(CDPoint& point, int number) const;
    void GetReverseFrame(int line, CDPoint& point, int extra = 0);
    void GetReverseFrame(int line, CFrame& frame);
    void GetReverseFrame(std::string_view name, CDPoint& point, int extra = 0);

    /// Into a frame above 0, when the part is drawn in its own coordinates or `force` is set.
    void GetDrawFrame(int number, CDPoint& point, bool force) const;

    /// Adds a frame given in machine coordinates, makes it active and returns the frame total.
    /// At an edit line, the steps that come under the frame keep their places on the machine.
    virtual int AddFrame(CFrame frame);
    /// Puts a frame given in machine coordinates after the one in force at the edit line.
    virtual void InsertFrame(CFrame frame);
    /// Replaces the frame of the same name; the later frames move with it. `frame` comes in
    /// machine coordinates and is left in those of the frame before it.
    virtual void ModifyFrame(int line, CFrame& frame);
    /// Returns the number that the frame had.
    virtual int DeleteFrame(std::string_view name);
    virtual void RemoveLastFrame();
    /// A hook for the program; the engine itself does nothing.
    virtual void RemoveFrame(std::string_view name);
    /// Sets the origin of the base frame, which carries the whole program along.
    virtual void OffsetFrame(double x, double y, double z);
    void ClearFrame();

    /// Rebuilds the frames by running the steps that make them.
    virtual void UpdateFrame();
    /// Gives the frames made at or after a line the present lines of their steps.
    void RescanFrameLine(int from);

private:
    struct State;
    Hidden<State> m_state;
};

}  // namespace kep
