// A benchmark main that runs every benchmark and then prints, for each engine benchmark, its
// time next to the baseline's from the same run and how many times faster the engine is.
// Runs pair by name: "<engine family>/<rest>" with "<baseline family>/<rest>".
#pragma once

#include <string>
#include <vector>

namespace bench {

struct BaselinePair {
    std::string engine;
    std::string baseline;
};

int RunWithBaselines(int argc, char** argv, const std::vector<BaselinePair>& pairs);

}  // namespace bench
