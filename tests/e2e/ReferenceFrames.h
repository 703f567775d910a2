// Captured frames against the reference pictures kept in tests/e2e/reference/ as PNG, compared
// pixel for pixel. With E2E_WRITE_REFERENCES=1 in the environment the captured frame becomes
// the reference instead (scripts/update-references.sh); a frame that differs is written beside
// the test program, in e2e_frames/, to be looked at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

::testing::AssertionResult MatchesReference(const std::string& name,
                                            const std::vector<std::uint32_t>& frame);

}  // namespace e2e
