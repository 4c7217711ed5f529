// Steps that calibrate the pixel size from a reference of known length, and a step that makes a
// stored lens calibration current.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

/// How a Calibrate X step measures two points: across X alone, or along the line between them.
enum class CalibrationVariant : int { AlongX = 0, Points = 1 };

/// A Calibrate X or a Calibrate Y step.
class CalibrationStep : public StepView {
public:
    using StepView::StepView;

    /// The true length of the reference, in inches.
    double Nominal() const { return Item().m_dData; }
    void SetNominal(double nominal) { Edit().m_dData = nominal; }
    /// The true length across Y, for a calibration on eight points.
    double NominalY() const { return Item().m_dA; }
    void SetNominalY(double nominal) { Edit().m_dA = nominal; }

    CalibrationVariant Variant() const { return State<CalibrationVariant>(kVariantState); }
    void SetVariant(CalibrationVariant variant) { SetState(kVariantState, variant); }

    /// The pixel size that the last calculation gave.
    double PixelSize() const { return Item().m_dValue[0]; }
    void SetPixelSize(double size) { Edit().m_dValue[0] = size; }
    /// The length that the reference measured, in inches at the earlier pixel size.
    double Measured() const { return Item().m_dValue[1]; }
    void SetMeasured(double inches) { Edit().m_dValue[1] = inches; }
    /// On two pairs of lines, the Y pixel size takes the measured length's place.
    double PixelSizeY() const { return Item().m_dValue[1]; }
    void SetPixelSizeY(double size) { Edit().m_dValue[1] = size; }
    /// The pixel sizes in force before the calculation: X then Y, or Y alone.
    double Before(int n) const { return Item().m_dValue[2 + n]; }
    void SetBefore(int n, double size) { Edit().m_dValue[2 + n] = size; }

private:
    static constexpr int kVariantState = 0;
};

class SetCalibrationStep : public StepView {
public:
    using StepView::StepView;

    /// From 0, in the engine's lens table.
    int Lens() const { return static_cast<int>(Item().m_dwState); }
    /// Also gives the step its label.
    void SetLens(int lens);
    const std::string& Label() const { return Item().m_strText; }
};

/// Calibrate X and Calibrate Y.
class CCalibrateFeature : public CFunctionFeature {
public:
    bool EndTeach(bool confirmed) override;
    TeachResult Teach(StepKind kind, int argument) override;
    std::string GetString(int form, const CItem& item) const override;
    /// Measures the reference again and applies the new pixel size; a failure only shows in the
    /// item's outcome.
    bool Run(CItem& item, RUN_STRUCT& run) override;
    bool Calculation(CItem& item, bool showMessages) override;

protected:
    CCalibrateFeature(CEngine& engine, StepKind kind, NameSlot slot);

    bool Prepare(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;

    bool ForX() const { return IsA() == StepKind::CalibrateX; }
    /// The variant of the step being taught.
    CalibrationVariant TeachVariant() const { return CalibrationVariant{m_nSubKind}; }
    void NoteBefore(CItem& item) const;

private:
    /// The length between two references, or between a point and a line.
    std::optional<double> MeasurePair(const CItem& item, const CItem& first,
                                      const CItem& second) const;
    /// The mean width between the edge points of two edge tools, when both have enough.
    std::optional<double> EdgeWidth(const CItem& first, const CItem& second) const;
    bool CalculatePairs(CItem& item, int pairs);
    /// Rescales one axis by the nominal over the measured length.
    bool Apply(CItem& item, int axis, double measured, double nominal, double before,
               bool secondPair);
};

class CCalibrateXFeature : public CCalibrateFeature {
public:
    explicit CCalibrateXFeature(CEngine& engine);

    /// "Point Calibration" while a point calibration is taught.
    std::string GetItemName() const override;
};

class CCalibrateYFeature : public CCalibrateFeature {
public:
    explicit CCalibrateYFeature(CEngine& engine);
};

class CSetCalibrationFeature : public CFunctionFeature {
public:
    explicit CSetCalibrationFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    void OnAdded(CItem& item) override;
    std::vector<std::string> Describe(const CItem& item) const override;
};

}  // namespace kep
