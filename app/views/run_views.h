// Two small views of a run: the texts that the current step gives while it runs, and the form on
// which the operator sets where results go and how the tools wait and average.
#pragma once

#include <QWidget>
#include <string>

#include "app/ui/views/form_view.h"
#include "app/ui/views/view.h"

namespace kep {

class CKEDoc;
class CEngine;

/// The current step's run texts, with result lines green for a pass and dark red for a failure.
class CRunView : public QWidget, public View {
public:
    explicit CRunView(CKEDoc& document);

    QWidget& Widget() override { return *this; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CKEDoc& m_document;
};

/// Every edit goes straight into the engine's fields. It fills itself only from its first update
/// on, and keeps its values while a program runs.
class CSettingView : public FormView {
public:
    explicit CSettingView(CKEDoc& document);

    void OnUpdate(Hint hint, const std::optional<CHint>& lines) override;

    bool IsLoaded() const { return m_loaded; }

private:
    CEngine& Engine() const;
    bool Running() const;
    void Load() override;
    void Store() override;

    CKEDoc& m_document;
    int m_scope = -1;
    bool m_clipboard = false;
    bool m_dde = false;
    bool m_dataFile = false;
    bool m_spc = false;
    bool m_report = false;
    bool m_comport = false;
    bool m_autoClear = false;
    bool m_showRunTime = false;
    bool m_saveWithImage = false;
    bool m_singleSnap = false;
    std::string m_toolDelay;
    std::string m_averaging;
    std::string m_delayAfter;
    bool m_loaded = false;
};

}  // namespace kep
