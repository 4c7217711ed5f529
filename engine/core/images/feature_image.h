// The pattern images that program steps refer to by index. Index 0 is never handed to a step.
#pragma once

#include "devbase/vision/dib.h"
#include "platform/archive/archive.h"

#include <deque>
#include <string>

namespace kep {

class CFImage {
public:
    static constexpr ArchiveClass kArchiveClass{"CFImage", 1, true};

    std::string name;
    CDib picture;
    bool loaded = false;  ///< The picture need not be read from its file again.

    void Clear() { *this = {}; }
    /// Only the name is stored.
    void Serialize(Archive& archive);
};

/// An image stays in its place while others are added.
class CFImageArray {
public:
    static constexpr ArchiveClass kArchiveClass{"CFImageArray", 1, true};

    int GetSize() const;
    /// Null outside the list.
    CFImage* GetAt(int index);
    /// Appends an empty image and returns its index.
    int Add();
    void Clear() { m_images.clear(); }

    void Serialize(Archive& archive);

private:
    std::deque<CFImage> m_images;
};

}  // namespace kep
