// CEngine is one object to its callers and many classes to its authors: each topic is a facet, a
// base class of CEngine that lives in the folder that owns the topic.
//
//     class LoopFacet : public Facet<LoopFacet> {            // loop_facet.h
//     public:
//         LoopFacet();
//         int GetLoopTotal() const;
//
//     private:
//         struct State;
//         Hidden<State> m_state;
//     };
//
//     struct LoopFacet::State { std::vector<Loop> loops; };  // loop_facet.cpp, with
//     engine/engine.h LoopFacet::LoopFacet() = default;
//
// Hundreds of files see every facet's header, so it holds declarations and forward declarations
// only. All overloads of one name belong to one facet, or the name is ambiguous in CEngine.
#pragma once

#include <memory>

namespace kep {

class CEngine;

/// Owns a T that the owner's header only declares. T must be complete where the owner's
/// constructor is defined, and nowhere else. A const owner sees a const T.
template <class T>
class Hidden {
public:
    Hidden()
        : m_value(std::make_unique<T>().release(),
                  [](T* value) { std::default_delete<T>{}(value); }) {}

    T* operator->() { return m_value.get(); }
    const T* operator->() const { return m_value.get(); }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }

private:
    std::unique_ptr<T, void (*)(T*)> m_value;
};

/// The base of every facet. `Self` is the facet itself.
template <class Self>
class Facet {
public:
    Facet(const Facet&) = delete;
    Facet& operator=(const Facet&) = delete;

protected:
    Facet() = default;
    virtual ~Facet() = default;

    /// The whole engine, through which the other facets are reached. It does not exist yet in a
    /// facet's constructor, and no longer in its destructor.
    CEngine& Engine() { return static_cast<CEngine&>(static_cast<Self&>(*this)); }
    const CEngine& Engine() const {
        return static_cast<const CEngine&>(static_cast<const Self&>(*this));
    }
};

}  // namespace kep
