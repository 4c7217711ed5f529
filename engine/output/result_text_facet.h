// Results as lines of text, laid out by one of the output formats. Nothing here sends anything.
#pragma once

#include <string>
#include <vector>

#include "engine/core/facet.h"

namespace kep {

class CResult;
enum class FormatTarget;

class ResultTextFacet : public Facet<ResultTextFacet> {
public:
    /// The line of a measurement result: the format's columns.
    virtual std::string GetStep(FormatTarget target, const CResult& result);
    /// The line of a feature result: its name, its position in the active frame and its sizes.
    virtual std::string GetFeatureStep(FormatTarget target, const CResult& result);
    /// The line of any other result.
    virtual std::string GetTextStep(FormatTarget target, const CResult& result);
    /// A value in display units as a column, padded to `width`. An angle follows the angle setting.
    virtual std::string GetStepString(double value, int digits, int width = 0,
                                      bool angle = false) const;

    // These append to `lines`.
    virtual void GetHeader(FormatTarget target, std::vector<std::string>& lines);
    /// The whole list, or the results of the second selection when there is one. The target
    /// FeatureTable gives the coordinates of the program's features instead.
    virtual void GetResults(FormatTarget target, std::vector<std::string>& lines);
    /// One line for each feature of the program.
    virtual void GetFeatureResults(FormatTarget target, std::vector<std::string>& lines);
    /// For a host that has results of its own.
    virtual void GetOtherResults(FormatTarget, std::vector<std::string>&) {}

    /// Whether the format has no column of text.
    bool IfOutputValueOnly(FormatTarget target) const;
    /// Whether its header names the operator, part, lot or serial number, which must be asked for.
    bool IfHeaderUserInfo(FormatTarget target) const;
    /// The number of its columns; `aligned` leaves out the name and the actual, which then stand
    /// in the leading columns.
    int GetMeasureOutputWidth(FormatTarget target, bool aligned) const;
};

}  // namespace kep
