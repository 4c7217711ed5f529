// The setting of one image tool and what its last run found.
//
// Positions and sizes are image pixels, x to the right and y downwards. Directions and angles are
// eighths of a turn, counter-clockwise on the screen.
#pragma once

#include "engine/tools/finders/edge_struct.h"
#include "engine/tools/finders/tool_types.h"
#include "platform/drawing/rect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kep {

class Archive;

/// The layouts in which a tool record has been stored. The enclosing file says which it holds.
enum class ToolSchema : std::uint16_t { Initial = 1, Offsets = 2, WideNumber = 3 };

/// Everything that assigning one `CTool` to another carries over.
struct ToolFields {
    ToolType m_wType = ToolType::Crosshair;
    std::uint32_t m_dwNumber = 0;  ///< The key in `CToolArray`; 0 when not filed.
    std::int32_t m_lOffsetX = 0;   ///< Of the position from the image centre.
    std::int32_t m_lOffsetY = 0;   ///< Likewise, upwards.

    std::uint16_t m_wX = 0;
    std::uint16_t m_wY = 0;
    std::uint16_t m_wSizeY = 50;  ///< Half the extent across the scan; a ring's outer radius.
    std::uint16_t m_wSizeX = 50;  ///< Half the length of a scan line; a ring's inner radius.
    std::uint16_t m_wPole = 5;    ///< How far to either side of an outline a finder looks.
    double m_dDirection = 0.0;
    Rect m_rcROI;

    double m_dCenterX = 0.0;
    double m_dCenterY = 0.0;
    double m_dCenterZ = 0.0;  ///< The main measure of many tool kinds, such as a diameter.
    double m_dResult1 = 0.0;
    double m_dResult2 = 0.0;
    double m_dResult3 = 0.0;

    double m_dOutlier = 0.0;         ///< Percent of the points that outlier removal drops.
    double m_dStartAngle = 0.0;      ///< Also the focus tool's first parameter.
    double m_dEndAngle = kFullTurn;  ///< Also its second.
    double m_dThreshold = 0.0;
    std::uint16_t m_wFixThreshold = 0;  ///< The weakest gradient that is an edge.
    std::uint16_t m_wRelThreshold = 0;  ///< Percent of the strongest.
    std::uint16_t m_wRank = 0;
    std::uint16_t m_wInterval = 1;  ///< Pixels between scan lines, or degrees between rays.
    std::uint16_t m_wContrast = 0;
    std::uint16_t m_wColor = 0;
    std::uint16_t m_wFlags = 0;
    std::uint16_t m_wMode = 0;
    std::uint16_t m_wAux = 0;

    // None of the point lists is stored.
    std::vector<EdgeStruct> m_pEdge;   ///< The edge points.
    std::vector<EdgeStruct> m_pPoint;  ///< Candidate edges, or a tool kind's pairs of values.
    std::vector<EdgeStruct>
        m_corners;  ///< A slot's four corners, counter-clockwise from top right.
    /// Where the image's centre lay on the machine, lens offset included, when the centre was
    /// found, and how many edge points found it; none until a search finds it. The found centre is
    /// there whatever the stage has done since. Not stored either.
    struct Sighting {
        EdgeStruct imageCentre;
        int points = 0;

        friend bool operator==(const Sighting&, const Sighting&) = default;
    };
    std::optional<Sighting> m_seenFrom;

    friend bool operator==(const ToolFields&, const ToolFields&) = default;
};

/// The two values that share a record's rank word or its contrast word.
struct BytePair {
    int low = 0;
    int high = 0;

    friend bool operator==(BytePair, BytePair) = default;
};

// The low byte of the rank. From `kRankFirst` on it counts the edges along the scan direction.
inline constexpr int kRankDominant = 0;
inline constexpr int kRankNearThreshold = 1;
inline constexpr int kRankFirst = 2;

class CTool : public ToolFields {
public:
    static constexpr ToolSchema kNewestSchema = ToolSchema::WideNumber;

    CTool() = default;
    CTool(const CTool&) = default;
    CTool(CTool&&) = default;
    CTool& operator=(CTool&&) = default;
    /// The name and the work value belong to the place where a record is kept, and stay.
    CTool& operator=(const CTool& other) {
        ToolFields::operator=(other);
        return *this;
    }

    /// Empties the point lists and keeps all else.
    void Clear();

    /// `schema` is the layout of a record being read; writing always uses the newest.
    void Serialize(Archive& ar, ToolSchema schema = kNewestSchema);

    Point GetPos() const { return {m_wX, m_wY}; }
    /// Values beyond the range of the stored words are cut to it, here and in `SetSize`.
    void SetPos(Point position);
    void SetSize(int sizeX, int sizeY);
    /// Ties the position to the centre of an image of this size; see `CToolArray::UpdatePositions`.
    void UpdateOffsets(Size image);

    EdgeStruct GetCenter() const { return {m_dCenterX, m_dCenterY}; }
    void SetCenter(EdgeStruct center) {
        m_dCenterX = center.x;
        m_dCenterY = center.y;
    }
    int GetEdgeTotal() const { return static_cast<int>(m_pEdge.size()); }

    /// The interval to scan with: a file may hold 0.
    int GetScanInterval() const { return m_wInterval == 0 ? 1 : m_wInterval; }

    BytePair GetRank() const { return Unpack(m_wRank); }
    void SetRank(BytePair rank) { m_wRank = Pack(rank); }
    BytePair GetContrast() const { return Unpack(m_wContrast); }
    void SetContrast(BytePair contrast) { m_wContrast = Pack(contrast); }

    bool GetFlag(ToolFlag flag) const { return Read(m_wFlags, FieldOf(flag)) != 0; }
    void SetFlag(ToolFlag flag, bool on) { Write(m_wFlags, FieldOf(flag), on); }

    Polarity GetPolarity() const { return Mode<Polarity>(kPolarity); }
    void SetPolarity(Polarity polarity) { SetMode(kPolarity, polarity); }
    NoiseFilter GetNoiseFilter() const { return Mode<NoiseFilter>(kNoiseFilter); }
    void SetNoiseFilter(NoiseFilter filter) { SetMode(kNoiseFilter, filter); }
    CircleFit GetCircle() const { return Mode<CircleFit>(kCircleFit); }
    void SetCircle(CircleFit fit) { SetMode(kCircleFit, fit); }
    FocusType GetFocusType() const { return Mode<FocusType>(kFocusType); }
    void SetFocusType(FocusType type) { SetMode(kFocusType, type); }
    int GetMultipLine() const { return Mode<int>(kMultipLine); }
    void SetMultipLine(int lines) { SetMode(kMultipLine, lines); }

    /// Each tool kind reads the edge type as its own enum: `GetEdgeType<AreaShape>()`.
    template <class Type = EdgeType>
    Type GetEdgeType() const {
        return Mode<Type>(kEdgeType);
    }
    template <class Type>
    void SetEdgeType(Type type) {
        SetMode(kEdgeType, type);
    }

    std::string m_strName;  ///< Of the program step; set only in the engine's tool lists.
    double m_dWork = 0.0;   ///< For a tool kind's own use.

private:
    struct BitField {
        int shift;
        int mask;
    };
    static constexpr BitField kPolarity{0, 0b11};
    static constexpr BitField kNoiseFilter{2, 0b11};
    static constexpr BitField kCircleFit{4, 0b11};
    static constexpr BitField kEdgeType{8, 0b111};
    static constexpr BitField kFocusType{11, 0b11};
    static constexpr BitField kMultipLine{13, 0b11};

    static BitField FieldOf(ToolFlag flag) { return {static_cast<int>(flag), 1}; }
    static int Read(std::uint16_t word, BitField field) { return word >> field.shift & field.mask; }
    static void Write(std::uint16_t& word, BitField field, int value) {
        word = static_cast<std::uint16_t>((word & ~(field.mask << field.shift)) |
                                          (value & field.mask) << field.shift);
    }
    template <class Type>
    Type Mode(BitField field) const {
        return static_cast<Type>(Read(m_wMode, field));
    }
    template <class Type>
    void SetMode(BitField field, Type value) {
        Write(m_wMode, field, static_cast<int>(value));
    }

    static BytePair Unpack(std::uint16_t word) { return {word & 0xFF, word >> 8}; }
    static std::uint16_t Pack(BytePair pair) {
        return static_cast<std::uint16_t>((pair.low & 0xFF) | pair.high << 8);
    }
};

}  // namespace kep
