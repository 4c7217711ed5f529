// Chains of picture enhancements (brightness, contrast, filters ...) that an image keeps, so that
// every captured still image can pass through the same ones.
//
// Each operation takes one value:
// - Brightness: added to every byte, -255 to 255 (0 keeps the picture).
// - Contrast: percent more (or, below 0, less) spread about mid grey, -100 and up (0 keeps it).
// - Hue: degrees that the hue turns (0 keeps it). Grey pictures keep theirs.
// - Saturation: percent more or less colour, -100 and up (0 keeps it). Grey pictures keep theirs.
// - Gamma Correct: the gamma in hundredths, above 0: out = 255 (in / 255)^(100 / value).
// - Histo-Contrast: stretches the bytes linearly over 0 to 255, leaving out `value` percent of the
//   darkest and of the brightest before finding the range (0 stretches from the least to the most).
// - Average and Median: the side of the square window, made odd; 1 or less keeps the picture, and
//   a side over twice the picture's larger side plus one is refused.
// - Posterize: levels per channel, 2 to 256.
// - Sharpen: percent of the difference from the 3 x 3 average that is added back (unsharp mask).
// 16-bit pictures are not processed.
#pragma once

#include "platform/drawing/picture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kep {

enum class ProcessKind : std::uint16_t {
    Brightness = 0,
    Contrast = 1,
    Hue = 2,
    Saturation = 3,
    GammaCorrect = 4,
    HistoContrast = 5,
    Average = 6,
    Median = 7,
    Posterize = 8,
    Sharpen = 9,
};
inline constexpr int kProcessKinds = 10;

/// The value that a newly added operation starts with.
double DefaultProcessValue(ProcessKind kind);
/// False, and `picture` unchanged, for a value or depth that the operation does not take.
bool ApplyProcess(Picture& picture, ProcessKind kind, double value);

struct ProcessEntry {
    ProcessKind kind = ProcessKind::Brightness;
    double value = 0;
};

class CProcess {
public:
    static constexpr int kCapacity = 32;

    std::string m_name;
    std::string m_comment;

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    bool IsFull() const { return GetCount() >= kCapacity; }
    const ProcessEntry& GetAt(int index) const { return m_entries.at(index); }
    void SetValue(int index, double value) { m_entries.at(index).value = value; }
    /// Nothing happens when the chain is full or the index lies outside 0 to count.
    bool Insert(int index, ProcessEntry entry);
    bool Add(ProcessEntry entry) { return Insert(GetCount(), entry); }
    bool Remove(int index);

    /// Every entry in turn; when one fails, `picture` is left as it was.
    bool Run(Picture& picture) const;

private:
    std::vector<ProcessEntry> m_entries;
};

/// Chain 0 holds each operation once with its default value and is not edited; 1 to 10 are the
/// operator's.
class ProcessChains {
public:
    static constexpr int kLast = 10;

    ProcessChains();
    CProcess& Get(int number) { return m_chains.at(number); }
    const CProcess& Get(int number) const { return m_chains.at(number); }
    int GetCurrent() const { return m_current; }
    /// Numbers outside 0 to 10 are ignored.
    void SetCurrent(int number);

private:
    std::array<CProcess, kLast + 1> m_chains;
    int m_current = 1;
};

/// The chains that captures and the picture commands run: one set for the whole program.
ProcessChains& CaptureChains();

}  // namespace kep
