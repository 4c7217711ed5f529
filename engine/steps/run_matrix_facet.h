// Running one program over a matrix of panels, strips and parts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/facet.h"

namespace kep {

class Canvas;
class CDPoint;
class CRunMatrix;
struct Rect;

/// The program that a matrix file names, to be opened with it.
struct MatrixProgram {
    std::filesystem::path file;
    bool isText = false;  ///< A text program; otherwise a part program.
};

class RunMatrixFacet : public Facet<RunMatrixFacet> {
public:
    RunMatrixFacet();

    CRunMatrix& GetRunMatrix();
    const CRunMatrix& GetRunMatrix() const;
    /// Sets the type, then builds the matrix afresh; the last value is not used.
    bool CreateRunMatrix(int type, int panelRows, int panelColumns, int rows, int columns,
                         int unused = 0);
    void SetRunMatrixType(int type);
    /// 1 takes the alignment points from the step named as the centre; 0 from the stage.
    void SetRunMatrixCenterType(int type);
    void SetRunMatrixCenterName(const std::string& name);
    /// 0, 1 or 2 points.
    void SetRunMatrixAlignmentCounts(int count);
    bool IfRunMatrixChanged(int type, int panelRows, int panelColumns, int rows, int columns,
                            int unused = 0) const;
    /// The matrix changes only when the whole file was read. Configured so, it also opens the
    /// program that the file names, whose success does not change the answer.
    bool OpenRunMatrix(const std::filesystem::path& file);
    /// The same without the program, for a host that opens it in its own way.
    bool ReadRunMatrix(const std::filesystem::path& file);
    /// The same, with what was wrong with a file that was there but not read.
    bool ReadRunMatrix(const std::filesystem::path& file, std::string& problem);
    /// The program that opening the matrix opens too; none unless it is configured so.
    std::optional<MatrixProgram> RunMatrixProgram() const;
    bool SaveRunMatrix(const std::filesystem::path& file);

    bool InitDrawRunMatrix(const Rect& area, int mode);
    void DrawRunMatrix(Canvas& canvas) const;
    /// Picking in the view is left to the view; the engine does not look.
    bool PickRunMatrixPart() const { return false; }

    bool InitRunMatrix();
    bool InitRepeatRunMatrix();

    // The initial run, in which the operator shows the machine where the matrix lies
    bool IfRunMatrixInitRunDone() const;
    void RunMatrixInitRunStep();
    bool IfRunMatrixInitRunStepDone();
    void NextRunMatrixInitRunStep();
    int GetRunMatrixInitRunSteps() const;
    int GetRunMatrixInitRunIndex() const;
    std::string GetRunMatrixInitRunStepMsg() const;

    /// How far the program's first tool lies from the picture's centre, on the stage (X and Y):
    /// each part's origin is its place less this. None without a tool or a camera.
    std::optional<CDPoint> GetRunMatrixToolShift();
    /// Where the first part lies when no alignment point is measured: the Start set up, or for a
    /// matrix never set up and given no length the one that measures the first part where the
    /// program was taught.
    CDPoint GetRunMatrixStart();

    void DoRunMatrixAlignment();
    /// Put the base frame on a selected part; false when there is none left.
    bool FirstRunMatrixPart();
    bool NextRunMatrixPart();
    bool EndRunMatrix();

    /// The name of the part that the run is at; nothing outside a matrix run or between parts.
    std::optional<std::string> GetActiveRunMatrixPart() const;
    void GetRunMatrixIndex(int& panel, int& strip, int& part) const;
    bool IncreateRunMatrixIndex(int unused = 0);
    void ResetRunMatrixIndex();
    bool IfRunMatrixDone() const;
    bool IfRunMatrixRepeat() const;
    bool IfRunMatrixRealignment() const;
    /// Below 0: without end.
    int GetRunMatrixRepeat() const;
    /// By the rotation of the matrix: mode 1 into it, any other mode back.
    bool TransformMatrixPoint(int mode, CDPoint& point) const;

private:
    struct State;
    Hidden<State> m_state;

    bool PutBaseFrameOnActivePart();
    CDPoint AlignmentPointHere();
};

}  // namespace kep
