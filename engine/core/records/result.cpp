/*
 * Builds, copies and stores evaluated results. One Serialize serves both directions, and the file
 * version, which counts only when loading, decides whether a layout word and a stage position are
 * expected. The display digits share one word with the output flags, so SetDigit masks them in.
 */
#include "engine/core/records/result.h"

#include <algorithm>
#include <utility>

namespace kep {
namespace {

// Results in program files up to this version have neither a layout word nor a position.
constexpr int kLastVersionWithoutPosition = 2;
constexpr std::uint16_t kLayout = 1;

// A load without a known file version is read in the current layout.
bool HasOldLayout(const Archive& archive) {
    const auto version = archive.FileVersion();
    return archive.IsLoading() && version && *version <= kLastVersionWithoutPosition;
}

}  // namespace

CResult::CResult(ResultType type, ResultUnit unit, std::uint16_t output, double actual,
                 double nominal, double plus, double minus)
    : m_wType(type),
      m_wUnit(unit),
      m_dActual(actual),
      m_dNominal(nominal),
      m_dBaseNominal(nominal),
      m_dPlus(plus),
      m_dMinus(minus) {
    m_wOutput.word = output;
    SetDigit(kDefaultDigits);
}

// Replaces the top four bits and keeps the flags: 3 digits on 0x4401 give 0x3401. A negative count
// is stored as 0.
void CResult::SetDigit(int digits) {
    constexpr unsigned kFlags = (1U << kDigitShift) - 1;
    const auto count = static_cast<unsigned>(std::max(digits, 0));
    m_wOutput.word = static_cast<std::uint16_t>((m_wOutput.word & kFlags) | count << kDigitShift);
}

void CResult::CopyFrom(const CResult& other) {
    CResult copy = other;
    copy.m_nLine = m_nLine;
    copy.m_dDeviation = m_dDeviation;
    copy.m_dOutTol = m_dOutTol;
    *this = std::move(copy);
}

void CResult::Serialize(Archive& archive) {
    const bool old = HasOldLayout(archive);
    if (!old)
        archive.Exchange(kLayout);
    archive(m_wType, m_wUnit, m_wOutput.word, m_wPrint, m_wPass);
    archive(m_strName, m_strTitle, m_strLoop, m_strCell);
    archive(m_dFactor, m_dOffset, m_dActual, m_dNominal, m_dPlus, m_dMinus);
    if (!old)
        archive(m_dPos);
    // The base nominal is not in the archive, so it restarts from the nominal just read.
    if (archive.IsLoading())
        m_dBaseNominal = m_dNominal;
}

}  // namespace kep
