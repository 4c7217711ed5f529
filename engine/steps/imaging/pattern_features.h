// Steps that keep a picture of a part's detail, the pattern, and find it again in the camera's
// picture. The searching itself is the program's, behind the engine's image hooks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"
#include "platform/drawing/rect.h"

namespace kep {

class CDib;

/// A Pattern Load, Pattern Match or FB Pattern Match step.
class PatternStep : public StepView {
public:
    using StepView::StepView;

    /// The picture file of the pattern.
    const std::string& File() const { return Item().m_strText; }
    void SetFile(std::string file) { Edit().m_strText = std::move(file); }
    /// The pattern's index among the engine's feature images; 0 until one is given.
    std::uint16_t Pattern() const { return Item().m_wImage; }
    std::uint16_t& Pattern() { return Edit().m_wImage; }

    /// Where the last search found the pattern, in image pixels. Pattern Match counts the rows
    /// from the bottom, FB Pattern Match from the top.
    double FoundX() const { return Item().m_dScale[0]; }
    double FoundY() const { return Item().m_dScale[1]; }
    /// FB Pattern Match: degrees counter-clockwise.
    double FoundAngle() const { return Item().m_dScale[3]; }
    void SetFound(double x, double y) {
        Edit().m_dScale[0] = x;
        Edit().m_dScale[1] = y;
    }
    void SetFoundAngle(double degrees) { Edit().m_dScale[3] = degrees; }
};

class CPatternLoadFeature : public CFunctionFeature {
public:
    explicit CPatternLoadFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// At teach time: reads the file, or cuts the pattern out of the picture under the picked
    /// area tool and saves it to the file.
    bool Calculation(CItem& item, bool showMessages) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    void OnAdded(CItem& item) override;
    std::vector<std::string> Describe(const CItem& item) const override;
};

/// Pattern Match, and with `turning` FB Pattern Match, which also finds the pattern turned and
/// moves the current image tool onto it.
class CPatternMatchFeature : public CFunctionFeature {
public:
    explicit CPatternMatchFeature(CEngine& engine) : CPatternMatchFeature{engine, false} {}

    std::string GetString(int form, const CItem& item) const override;
    TeachResult Teach(StepKind kind, int argument) override;
    bool Calculation(CItem& item, bool showMessages) override;
    bool Run(CItem& item, RUN_STRUCT& run) override;
    void Draw(CItem& item) override;

protected:
    CPatternMatchFeature(CEngine& engine, bool turning);

    bool Prepare(CItem& item, Origin origin) override;
    bool Complete(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;

private:
    struct Search {
        const CDib* pattern = nullptr;
        Rect region;  ///< In the searches' terms: rows from the bottom.
    };
    std::optional<Search> FindSearch(CItem& item);

    bool m_turning;
};

class CFBPatternMatchFeature : public CPatternMatchFeature {
public:
    explicit CFBPatternMatchFeature(CEngine& engine) : CPatternMatchFeature{engine, true} {}
};

}  // namespace kep
