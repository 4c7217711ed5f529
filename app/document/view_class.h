// A class of view as a value: it can be compared, and called to make one.
#pragma once

#include <memory>

namespace kep {

class CKEDoc;
class View;

using ViewClass = std::unique_ptr<View> (*)(CKEDoc&);

/// `ClassOf<CImageView>` is the ViewClass of a view whose constructor takes the document.
template <class Kind>
std::unique_ptr<View> ClassOf(CKEDoc& document) {
    return std::make_unique<Kind>(document);
}

}  // namespace kep
