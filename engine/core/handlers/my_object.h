// The root of the step handlers and the image tools: an object that knows which kind it is.
#pragma once

namespace kep {

/// `Kind` is the family's enum: the step kind for handlers, the tool type for image tools.
template <class Kind>
class CMyObject {
public:
    explicit CMyObject(Kind kind) : m_wKind(kind) {}
    virtual ~CMyObject() = default;
    CMyObject(const CMyObject&) = delete;
    CMyObject& operator=(const CMyObject&) = delete;

    Kind IsA() const { return m_wKind; }
    virtual bool CanBeA(Kind kind) const { return kind == m_wKind; }
    /// Makes a step at once, without teaching. False when none was added.
    virtual bool Edit(Kind /*kind*/, int /*argument*/) { return true; }

private:
    Kind m_wKind;
};

}  // namespace kep
