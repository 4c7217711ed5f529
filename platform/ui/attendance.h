// Whether anyone sits at the desktop to be asked: a program window, or a test's scripted operator.
// Without one, a question is declined without being seen, so an answer must not be taken for the
// operator's.
#pragma once

namespace kep {

bool HasOperator();

}  // namespace kep
