// One step of a part program. Every kind keeps its data in these same fields, and the record
// computes nothing. What a field means for a kind is said once, by that kind's StepView.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/item_bits.h"
#include "engine/core/name_slot.h"
#include "engine/core/records/result.h"
#include "engine/core/step_kind.h"
#include "engine/output/draw.h"
#include "platform/archive/archive.h"

namespace kep {

class CFeature;

class CItem {
public:
    static constexpr ArchiveClass kArchiveClass{"CItem", 5, true};

    bool Has(KindBit bit) const { return m_dwKind.Has(bit); }
    void Set(KindBit bit, bool on = true) { m_dwKind.Set(bit, on); }
    void Set(KindMask bits) { m_dwKind.Add(bits); }

    /// The stored bit. The engine's settings can override Polar and Metric: see CFeature::GetFlag.
    bool Has(ItemFlag flag) const { return m_dwFlag.Has(flag); }
    void Set(ItemFlag flag, bool on = true) { m_dwFlag.Set(flag, on); }

    bool IsValid() const { return Has(ItemFlag::Valid); }
    void SetValid(bool valid) { Set(ItemFlag::Valid, valid); }

    /// The outcome of the last run: edge found, fit done, in tolerance, condition true.
    bool Succeeded() const { return m_wStatus != 0; }
    void SetSucceeded(bool succeeded) { m_wStatus = succeeded; }

    /// States 0 to 3 hold a number from 0 to 15; states 16 to 31 are single bits.
    int GetState(int n) const;
    void SetState(int n, int value);

    /// Eight byte-wide settings: 0 to 3 are the low bytes of m_wLight, 4 to 7 the high bytes.
    int GetLight(int n) const;
    void SetLight(int n, int value);

    /// Sixteen more: 0 to 7 are the low bytes of m_wLight1, 8 to 15 the high bytes.
    int GetLight1(int n) const;
    void SetLight1(int n, int value);

    /// Empties the sources, the results and the picked lines. Everything else stays.
    void Clear();

    /// Becomes a second step like `other`, but keeps its own handler, stored image and run-time
    /// mark. Plain assignment copies those too.
    void CopyFrom(const CItem& other);

    void Serialize(Archive& archive);

    bool operator==(const CItem&) const = default;

    CFeature* m_pFeature = nullptr;  ///< the handler that made it; null after loading

    std::string m_strName;     ///< unique in its program, whatever the letter case
    std::string m_strTitle;    ///< the kind's caption, or a second text
    std::string m_strRefName;  ///< the frame or item that the step refers to
    std::string m_strText;     ///< comment, prompt, file name or command

    StepKind m_wKind = StepKind::None;
    std::uint32_t m_dwTool = 0;    ///< key of the step's image tool record
    std::uint16_t m_wIndex = 0;    ///< count list or probe
    std::uint16_t m_wGroup = 0;    ///< position group, or a count
    std::uint16_t m_wImage = 0;    ///< stored image, from 1; 0 for none
    std::uint16_t m_wSubKind = 0;  ///< user function
    NameSlot m_wNameIndex = NameSlot::None;
    std::uint16_t m_wStatus = 1;
    std::uint16_t m_wMark = 0;  ///< a laser height has been applied; not stored

    std::array<std::uint16_t, 4> m_wLight{};   ///< light levels of image steps, options of others
    std::array<std::uint16_t, 8> m_wLight1{};  ///< ring-light quadrants, or further options
    KindMask m_dwKind;
    std::uint32_t m_dwState = 0;
    ItemFlags m_dwFlag;

    double m_dFOV = 0.0;               ///< the camera's field of view when the step was taught
    std::array<double, 4> m_dPoint{};  ///< x, y, z, w: the position or centre
    double m_dData = 0.0;
    std::array<double, 4> m_dScale{};  ///< the stage position, a point on an axis, or a normal
    double m_dData1 = 0.0;             ///< a measurement's main value
    double m_dData2 = 0.0;
    std::array<double, 4> m_dValue{};  ///< sizes; value 0 is the diameter of anything round

    /// Coefficients of a line or a plane, or the direction of an axis.
    double m_dA = 0.0;
    double m_dB = 0.0;
    double m_dC = 0.0;
    double m_dD = 0.0;

    CDraw m_Draw;  ///< not stored

    std::vector<std::string> m_arrName;   ///< the sources, in the order they were picked
    std::vector<CResult> m_arrResult;     ///< the first is the main value
    std::vector<std::int32_t> m_arrLine;  ///< program lines picked when the step was taught
    std::vector<std::int32_t> m_arrLine1;
};

}  // namespace kep
