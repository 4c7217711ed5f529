// Steps that record a fast series of camera frames into the engine's image stack, and show them
// again one by one in place of the live picture.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

/// A Store Image step.
class StoreImageStep : public StepView {
public:
    using StepView::StepView;

    static constexpr int kMostFrames = 1000;

    enum class Option : int {
        Time = 1,
        FirstReading = 2,
        SecondReading = 4,
        Save = 8,
        WaitForInput = 16,
        SetOutput = 32,
    };

    /// Of the saved files.
    const std::string& Folder() const { return Item().m_strText; }
    void SetFolder(std::string folder) { Edit().m_strText = std::move(folder); }
    const std::string& Prefix() const { return Item().m_strTitle; }
    void SetPrefix(std::string prefix) { Edit().m_strTitle = std::move(prefix); }
    int Frames() const { return Item().m_wLight[0]; }
    void SetFrames(int frames) { Edit().m_wLight[0] = static_cast<std::uint16_t>(frames); }
    /// Milliseconds of rest after each frame.
    int Delay() const { return Item().m_wLight[1]; }
    void SetDelay(int delay) { Edit().m_wLight[1] = static_cast<std::uint16_t>(delay); }
    /// The readings are in grams rather than pounds.
    bool InGrams() const { return Item().m_wLight[2] == 1; }
    void SetInGrams(bool grams) { Edit().m_wLight[2] = grams; }
    bool Has(Option option) const { return (Item().m_wLight[3] & static_cast<int>(option)) != 0; }
    /// The options as one word of Option bits.
    int OptionBits() const { return Item().m_wLight[3]; }
    void SetOptionBits(int bits) { Edit().m_wLight[3] = static_cast<std::uint16_t>(bits); }
    void SetOptions(std::initializer_list<Option> options) {
        int bits = 0;
        for (const Option option : options)
            bits |= static_cast<int>(option);
        Edit().m_wLight[3] = static_cast<std::uint16_t>(bits);
    }
};

/// A Load Image step.
class LoadImageStep : public StepView {
public:
    using StepView::StepView;

    enum class Mode { First = 0, Next = 1, Chosen = 2 };

    Mode Which() const {
        const int mode = Item().m_wLight[0];
        return mode == 0 ? Mode::First : mode == 1 ? Mode::Next : Mode::Chosen;
    }
    void SetWhich(Mode mode) { Edit().m_wLight[0] = static_cast<std::uint16_t>(mode); }
    /// Of the chosen frame, from 0.
    int Chosen() const { return Item().m_wLight[1]; }
    void SetChosen(int index) { Edit().m_wLight[1] = static_cast<std::uint16_t>(index); }
};

class CStoreImageFeature : public CFunctionFeature {
public:
    explicit CStoreImageFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// Limits the frame count, and says so.
    bool Setup(CItem& item) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

    /// Of the last sequence, for each frame: milliseconds since it began, and the two readings.
    const std::vector<int>& Times() const { return m_times; }
    const std::vector<double>& FirstReadings() const { return m_firstReadings; }
    const std::vector<double>& SecondReadings() const { return m_secondReadings; }

protected:
    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;

private:
    void Report(const StoreImageStep& step, int frames);
    /// False when a frame could not be saved.
    bool SaveFrames(const StoreImageStep& step, int frames);

    std::vector<int> m_times;
    std::vector<double> m_firstReadings;
    std::vector<double> m_secondReadings;
};

class CLoadImageFeature : public CFunctionFeature {
public:
    explicit CLoadImageFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

    /// The frame on show, shared by all Load Image steps.
    int CurrentFrame() const { return m_frame; }

protected:
    std::vector<std::string> Describe(const CItem& item) const override;

private:
    int m_frame = 0;
};

}  // namespace kep
