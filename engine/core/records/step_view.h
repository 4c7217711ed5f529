// A view names the generic fields of a CItem for one step kind. Its handler, its dialog and its
// text command all go through the view, so that the layout is spelled in one place.
//
//     class CircleStep : public StepView {
//     public:
//         using StepView::StepView;
//
//         double Diameter() const { return Item().m_dValue[0]; }
//         void SetDiameter(double inches) { Edit().m_dValue[0] = inches; }
//
//         CircleFit Fit() const { return State<CircleFit>(kFitState); }
//         void SetFit(CircleFit fit) { SetState(kFitState, fit); }
//
//     private:
//         static constexpr int kFitState = 1;
//     };
#pragma once

#include <cassert>

#include "engine/core/records/item.h"

namespace kep {

/// Borrows its item, and is as cheap to make as a reference. A view of a const item only reads.
class StepView {
public:
    explicit StepView(CItem& item) : m_item(&item), m_editable(&item) {}
    explicit StepView(const CItem& item) : m_item(&item) {}
    explicit StepView(const CItem&&) = delete;

    const CItem& Item() const { return *m_item; }

protected:
    CItem& Edit() {
        assert(m_editable && "the view was made from a const item");
        return *m_editable;
    }

    // The packed settings of CItem, as an int, a bool or an enum.
    template <class T = int>
    T State(int n) const {
        return static_cast<T>(m_item->GetState(n));
    }
    template <class T = int>
    T Light(int n) const {
        return static_cast<T>(m_item->GetLight(n));
    }
    template <class T = int>
    T Light1(int n) const {
        return static_cast<T>(m_item->GetLight1(n));
    }
    void SetState(int n, auto value) { Edit().SetState(n, static_cast<int>(value)); }
    void SetLight(int n, auto value) { Edit().SetLight(n, static_cast<int>(value)); }
    void SetLight1(int n, auto value) { Edit().SetLight1(n, static_cast<int>(value)); }

private:
    const CItem* m_item;
    CItem* m_editable = nullptr;
};

}  // namespace kep
