// What the converters of drawing files share: the list in which figures arrive and leave, the
// settings of an import, and the reordering of what was imported. Lengths are inches.
//
// A converter serves one file: OpenToRead, Import, Close, then Entities; or OpenToWrite,
// AssignList, SetExportOffset, Export, Close.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "cad/import_tally.h"
#include "devbase/entity.h"

namespace kep {

using Coordinates = std::array<double, 3>;

/// A drill file's mirrored copies lie between these two, which are not figures.
inline constexpr EntityType kMirrorMarker{16};
inline constexpr EntityType kMirrorRecord{17};

/// What a figure was read from. These are also the bits of the import mask.
enum class SourceKind : std::uint16_t {
    None = 0,
    Point = 1,
    Vertex = 2,
    Circle = 4,
    Arc = 8,
    Line = 16
};

enum class CadDataType { List, RecordStore };
enum class CadNameType { Number, KindAndNumber };
enum class CadAlign { None, Circles, Points, Vertices };

class CCADConvert {
public:
    /// An import that would make more figures than this stops and fails. A few lines of a drill
    /// file can ask for any number.
    static constexpr std::size_t kMostEntities = 4'000'000;
    static constexpr int kBlockSize = 100'000;
    static constexpr int kMostBlocks = 100;

    virtual ~CCADConvert() = default;

    virtual bool OpenToRead(const std::filesystem::path& /*file*/) { return false; }
    virtual bool OpenToWrite(const std::filesystem::path& file);
    /// True when the file was read to its end, whatever was found in it.
    virtual bool Import() { return true; }
    /// Imports the circles alone, into the record store.
    virtual bool Import1() { return true; }
    virtual bool Export() { return true; }
    /// False when a file being written could not be completed.
    virtual bool Close() { return true; }

    void SetDataType(CadDataType type) { m_dataType = type; }
    CadDataType GetDataType() const { return m_dataType; }
    void SetImport(std::uint16_t mask) { m_importMask = mask; }
    void SetNameType(CadNameType type) { m_nameType = type; }
    void SetAlign(CadAlign align) { m_align = align; }
    void SetExportOffset(float x, float y, float z) { m_exportOffset = {x, y, z}; }
    /// The size of the camera's view, for Sort.
    void SetViewSize(double width, double height);

    const std::deque<CEntity>& Entities() const { return m_list; }
    int GetCount() const { return static_cast<int>(m_list.size()); }
    bool AddList(CEntity entity);
    void AssignList(std::span<const CEntity> entities);
    void ClearList() { m_list.clear(); }

    /// The record store holds the circles of very large drawings, in blocks.
    bool AddData(const CEntity& circle);
    const CEntity* GetData(int index) const;
    int GetDataTotal() const { return m_dataTotal; }
    int GetDataLineCount() const { return m_dataTotal / kBlockSize; }
    std::span<const CEntity> GetDataLine(int block) const;
    int GetLineDataCount(int block) const { return static_cast<int>(GetDataLine(block).size()); }
    void ClearData();
    void InitData() { ClearData(); }

    /// Puts copies of the leftmost and the rightmost figure of the align kind at the head of the
    /// list, for a part program to align on. False when there are none.
    bool DoAlign();
    /// Orders the list so that a part program visits the figures half a view at a time, row by row.
    void Sort(bool serpentine);

    /// What the imports of this converter passed over and assumed.
    const ImportTally& Tally() const { return m_tally; }
    ImportTally& Tally() { return m_tally; }
    /// False after an import of a file that states no unit for its lengths, which were then read
    /// as inches.
    bool StatesUnit() const { return m_statesUnit; }

protected:
    void SetStatesUnit(bool stated) { m_statesUnit = stated; }
    bool Imports(SourceKind kind) const { return m_importMask & static_cast<std::uint16_t>(kind); }
    const Coordinates& ExportOffset() const { return m_exportOffset; }
    std::deque<CEntity>& List() { return m_list; }

    /// The numbers of the two alignment features are kept free.
    void ReserveAlignNames();
    void CountEntity() { ++m_total; }
    /// Counts a figure of that type and names it. CountEntity comes first.
    std::string NextName(EntityType type);

private:
    int& Counter(EntityType type);

    std::deque<CEntity> m_list;
    std::vector<std::vector<CEntity>> m_blocks;
    int m_dataTotal = 0;

    CadDataType m_dataType = CadDataType::List;
    CadNameType m_nameType = CadNameType::Number;
    CadAlign m_align = CadAlign::None;
    std::uint16_t m_importMask = 0xFFFF;
    Coordinates m_exportOffset{};
    double m_viewWidth = -1;
    double m_viewHeight = -1;

    int m_total = 0;
    std::array<int, 4> m_counters{};
    ImportTally m_tally;
    bool m_statesUnit = true;
};

/// Opens anything, and converts nothing.
class CAConvert : public CCADConvert {
public:
    bool OpenToRead(const std::filesystem::path& /*file*/) override { return true; }
    bool OpenToWrite(const std::filesystem::path& /*file*/) override { return true; }
};

class CBConvert : public CAConvert {};

}  // namespace kep
