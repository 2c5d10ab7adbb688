#pragma once
// The tests' own small content folder (tests/fixtures/content, see its README): the behaviour
// tests read their templates there, so a change to the shipped tuning breaks none of them.
#include <string>

namespace whtest {

inline const std::string FIXTURE_CONTENT = WORDHOOK_SOURCE_DIR "/tests/fixtures/content";

}  // namespace whtest
