// What the document does around every run that the operator or a peer starts: it sets the engine
// up and hands the run to the control strip, and when the strip has ended it, it tells how long
// it took and passes the results on. The run matrix made from the stage map is started here too.
#pragma once

#include <string>
#include <utility>

#include "app/document/document_facet.h"
#include "platform/threads/clock.h"

namespace kep {

enum class RunType;

/// Where the parts of a matrix at the stage map's nodes lie, and how they are found. Lengths are
/// inches.
struct MapMatrixRequest {
    /// The measured positions, read into the map unless the map is applied already.
    std::string mapFile;
    /// The step that finds each part's centre.
    std::string centerName;
    double pitch = 0;     ///< From column to column.
    double rowPitch = 0;  ///< From row to row.
    int first = 0;        ///< Kept with the matrix for whoever reads it.
    int second = 0;
};

class RunFrameFacet : public DocumentFacet<RunFrameFacet> {
public:
    /// Makes `type` the engine's run type, initialises the run, puts the run line where the run
    /// starts and has the control strip begin it. False when the engine refused; the joystick is
    /// then the operator's again.
    bool PrepareRun(RunType type);
    /// After the strip has ended a run.
    void FinishRun();
    /// Runs the current step alone, outside a run.
    void TestStep();

    /// Where a production or matrix run begins; negative means the first line.
    void SetRunStartLine(int line) { m_runStartLine = line; }

    // The board operation mode, in which each run measures one board of a list.
    const std::string& GetBoardFile() const { return m_boardFile; }
    void SetBoardFile(std::string file) { m_boardFile = std::move(file); }
    /// The first line of the newest board file, then ", " and the earlier list.
    const std::string& GetBoardList() const { return m_boardList; }
    void SetBoardList(std::string list) { m_boardList = std::move(list); }
    /// The side last asked for: 0 none, 1 side A, 2 side B.
    int GetBoardSide() const { return m_boardSide; }
    void SetBoardSide(int side) { m_boardSide = side; }

    // A matrix of parts at the nodes of the stage map
    /// Turns the map's nominal grid onto the measured one, and makes the matrix from it again.
    bool AlignStageMap();
    /// A grid of the map's rows and columns, begun where the stage stands, whose two alignment
    /// points the centre step finds; then runs it. False, with the reason shown, when the centre
    /// step is missing or the matrix cannot be made, and silently when the map file cannot be read.
    bool CreateMatrixFromMap(const MapMatrixRequest& request);
    /// Whether the current run matrix was made from the stage map.
    bool IsMapMatrix() const { return m_mapMatrix; }

private:
    /// The header's entries, when the results that go out name the operator or the part.
    void AskRunHeader();
    void WriteBoardResults();

    TimePoint m_runStart;
    int m_runStartLine = -1;
    std::string m_boardFile;
    std::string m_boardList;
    int m_boardSide = 0;
    bool m_mapMatrix = false;
    MapMatrixRequest m_lastMapRequest;
};

}  // namespace kep
