// Steps that call the functions of the user extension library, and one that sends the results to
// the result outputs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/records/step_view.h"
#include "engine/steps/function_feature.h"

namespace kep {

struct CPara;

class UserFunctionStep : public StepView {
public:
    using StepView::StepView;

    /// The function within its family, from 0.
    int Number() const { return Light(kNumberLight); }
    void SetNumber(int number) { SetLight(kNumberLight, number); }

private:
    static constexpr int kNumberLight = 0;
};

enum class SendDataOutput : std::uint32_t {
    File = 1U << 0,
    Sheet = 1U << 1,
    Clipboard = 1U << 2,
    Append = 1U << 4,     ///< to the base name's own file
    Overwrite = 1U << 5,  ///< the same file, emptied first
};

class SendDataStep : public StepView {
public:
    using StepView::StepView;

    bool Sends(SendDataOutput output) const {
        return (Item().m_dwState & static_cast<std::uint32_t>(output)) != 0;
    }
    void SetSends(SendDataOutput output, bool on);
    /// Sends nowhere, and drops any bit that names no output.
    void ClearSends() { Edit().m_dwState = 0; }
    /// Of the file in the result folder.
    const std::string& BaseName() const { return Item().m_strText; }
    void SetBaseName(std::string name) { Edit().m_strText = std::move(name); }
};

/// The calls of one family of the library.
struct UserFamily {
    std::string (*name)(int);
    bool (*ifSetup)(int);
    bool (*setup)(int, CPara&);
    /// False when the library reports that the function failed.
    bool (*run)(int);
};

/// Get User Command, Send User Command and User Output.
class CUserFunctionFeature : public CFunctionFeature {
public:
    CUserFunctionFeature(CEngine& engine, StepKind kind, FunctionTraits traits, UserFamily family);

    bool CanSetup(const CItem& item) const override;
    bool Setup(CItem& item) override;
    bool Calculation(CItem& item, bool showMessages) override;
    std::string GetString(int form, const CItem& item) const override;

protected:
    bool Prepare(CItem& item, Origin origin) override;
    /// The library's function is called once as the step is made. The step is kept even when the
    /// function fails then, since the equipment that it talks to may not be there yet.
    bool Complete(CItem& item, Origin origin) override;
    std::vector<std::string> Describe(const CItem& item) const override;

private:
    std::string FunctionName(const CItem& item) const;

    UserFamily m_family;
};

class CGetUserCommandFeature : public CUserFunctionFeature {
public:
    explicit CGetUserCommandFeature(CEngine& engine);
};

class CSendUserCommandFeature : public CUserFunctionFeature {
public:
    explicit CSendUserCommandFeature(CEngine& engine);
};

class CUserOutputFeature : public CUserFunctionFeature {
public:
    explicit CUserOutputFeature(CEngine& engine);
};

/// Sends the whole result list, or the shown results of its picks, to the chosen outputs.
class CSendDataFeature : public CFunctionFeature {
public:
    explicit CSendDataFeature(CEngine& engine);

    std::string GetString(int form, const CItem& item) const override;
    /// The run goes on even when an output fails.
    bool Run(CItem& item, RUN_STRUCT& run) override;

protected:
    bool Prepare(CItem& item, Origin origin) override;

private:
    void SendResultList(const SendDataStep& step);
};

}  // namespace kep
