// One evaluated value of a measurement: what was measured, what was asked for, the verdict, and
// where it is to be sent. Values are in inches (squared, cubed) and radians.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/bit_set.h"
#include "platform/archive/archive.h"

namespace kep {

enum class ResultType : std::uint16_t {
    None = 0,       ///< not judged
    PlusMinus = 1,  ///< must lie between nominal - minus and nominal + plus
    Zone = 2,       ///< a form error, which must not exceed plus
    Count = 7,      ///< never scaled by a unit
    FeaturePosition = 1000,
    FeatureOneValue = 1001,   ///< a position, and a size in the actual
    FeatureTwoValues = 1002,  ///< and a second size in the nominal
    Other = 2000,             ///< the first type that is neither a measurement nor a feature
    Text = 2003,              ///< the title is the text
};

constexpr bool IsMeasurementResult(ResultType type) {
    return type < ResultType::FeaturePosition;
}

constexpr bool IsFeatureResult(ResultType type) {
    return type >= ResultType::FeaturePosition && type < ResultType::Other;
}

/// The dimension of a result's values; any other number has no unit. Feature results keep a kind
/// bit in this field and ball results a ball's number.
enum class ResultUnit : std::uint16_t { Length = 0, Angle = 1, Area = 2, Volume = 3 };

enum class OutputFlag {
    Metric = 0,  ///< taught in another unit than the inch
    Polar = 1,
    Bonus = 2,  ///< m_dFactor holds a position's bonus tolerance instead of a factor
    DataFile = 3,
    SpcFile = 4,
    Dde = 5,
    Spare = 6,  ///< kept by the tolerance pages, read by no output
    Clipboard = 7,
    SerialPort = 8,
    Shown = 10,  ///< only these results are listed, sent, and count for the step's verdict
    PauseOnFail = 11,
};

enum class PrintCondition : std::uint16_t { Never = 0, Failed = 1, Passed = 2, Always = 3 };

class CResult {
public:
    static constexpr ArchiveClass kArchiveClass{"CResult", 1};

    static constexpr int kDefaultDigits = 4;
    static constexpr double kDefaultTolerance = 0.001;

    CResult() = default;
    /// Only the flags of `output` are taken; the digits are the default.
    CResult(ResultType type, ResultUnit unit, std::uint16_t output, double actual, double nominal,
            double plus, double minus);

    /// Decimals shown, 0 to 15.
    int GetDigit() const { return m_wOutput.word >> kDigitShift; }
    void SetDigit(int digits);

    bool GetOutput(OutputFlag flag) const { return m_wOutput.Has(flag); }
    void SetOutput(OutputFlag flag, bool on = true) { m_wOutput.Set(flag, on); }

    bool Passed() const { return m_wPass != 0; }
    void SetPassed(bool passed) { m_wPass = passed; }

    /// Takes over everything but the line, the deviation and the out-of-tolerance amount, which
    /// belong to one evaluation. Plain assignment copies those too.
    void CopyFrom(const CResult& other);

    void Serialize(Archive& archive);

    bool operator==(const CResult&) const = default;

    std::int32_t m_nLine = 0;  ///< program line that produced it; not stored
    ResultType m_wType = ResultType::None;
    ResultUnit m_wUnit = ResultUnit::Length;
    /// Flags in the low twelve bits, digits in the top four.
    BitSet<OutputFlag, std::uint16_t> m_wOutput = DefaultOutput();
    PrintCondition m_wPrint = PrintCondition::Never;
    std::uint16_t m_wPass = 0;

    std::string m_strName;         ///< the step's name, or its run-time name
    std::string m_strTitle;        ///< caption of the value, "Diameter"
    std::string m_strLoop;         ///< loop counters when the result was filed
    std::string m_strCell = "A1";  ///< spreadsheet cell

    double m_dFactor = 1.0;  ///< actual = measured * factor + offset
    double m_dOffset = 0.0;
    double m_dActual = 0.0;
    double m_dNominal = 0.0;
    double m_dBaseNominal = 0.0;          ///< the nominal as taught or loaded; not stored
    double m_dPlus = kDefaultTolerance;   ///< upper limit = nominal + plus
    double m_dMinus = kDefaultTolerance;  ///< lower limit = nominal - minus
    double m_dDeviation = 0.0;            ///< actual - nominal; not stored
    double m_dOutTol = 0.0;               ///< signed distance beyond a limit; not stored
    std::array<double, 4> m_dPos{};       ///< stage position at which it was taken

private:
    static constexpr int kDigitShift = 12;

    static constexpr BitSet<OutputFlag, std::uint16_t> DefaultOutput() {
        BitSet<OutputFlag, std::uint16_t> output;
        output.word = kDefaultDigits << kDigitShift;
        return output;
    }
};

/// The results of a run, oldest first. Adding or dropping at either end moves no other result.
using CResultList = std::deque<CResult>;

}  // namespace kep
