#pragma once

// For tests only: what a recording double keeps of the calls it is given,
// each as "name" or "name arg...", and the answers it is told to give.

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace SWC::test {

class CCallRecorder {
public:
    std::vector<std::string> calls;
    std::map<std::string, bool> answers;

    // The calls recorded since the last take.
    std::vector<std::string> take()
    {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

protected:
    bool answer(const std::string& name, bool fallback) const
    {
        const auto it = answers.find(name);
        return it != answers.end() ? it->second : fallback;
    }
    template <class... A> void record(const char* name, const A&... args)
    {
        std::ostringstream line;
        line << name;
        ((line << ' ' << args), ...);
        calls.push_back(line.str());
    }
};

} // namespace SWC::test
