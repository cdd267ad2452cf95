// What a run in another process left: its output and how it ended.
#pragma once

#include <string>

namespace testio {

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or 128 + signal number
    bool operator==(const Outcome &) const = default;
};

}  // namespace testio
