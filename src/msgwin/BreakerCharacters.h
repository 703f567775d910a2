// The breaker's two character sets as Shift-JIS strings: the characters that may not begin a
// line ("),.>]}" and fourteen full-width closing marks) and those that may not end one
// ("([{<" and ten full-width opening brackets).
#pragma once

#include <string>

const std::string& NoLineStartCharacters();
const std::string& NoLineEndCharacters();
