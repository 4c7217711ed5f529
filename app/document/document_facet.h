// Like the engine, the document is one object to its callers and many classes to its authors. Each
// topic is a base class of CKEDoc that holds its own state:
//
//     class TeachingFacet : public DocumentFacet<TeachingFacet> {
//     public:
//         bool TeachStep(StepKind kind, int argument);
//
//     private:
//         std::optional<StepKind> m_pendingKind;
//     };
//
// Every view sees every facet's header, so it forward-declares what it can; bulky state goes into
// a Hidden<State>. What only a command needs is a function in that command's file, not a facet.
#pragma once

#include "app/shell/main_app.h"
#include "engine/core/facet.h"

namespace kep {

template <class Self>
class DocumentFacet {
protected:
    /// The whole document, which does not exist yet in a facet's constructor.
    CKEDoc& Doc() { return static_cast<CKEDoc&>(static_cast<Self&>(*this)); }
    const CKEDoc& Doc() const {
        return static_cast<const CKEDoc&>(static_cast<const Self&>(*this));
    }

    static CEngine& Engine() { return App().Engine(); }
    static CSystemSettings& Settings() { return App().Settings(); }
    static CMainFrame& MainFrame() { return App().MainFrame(); }
};

}  // namespace kep
