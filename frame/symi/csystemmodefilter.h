#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SYMI {

// Which run modes and sub modes a script command applies to, parsed from
// comma-separated name lists; "" and "*" stand for all.
class CSystemModeFilter {
public:
    // True when the filter now accepts at least one run mode. Unknown names
    // are traced as errors and skipped.
    bool setRunModes(const std::string& text);
    bool setSubModes(const std::string& text);

    bool matchesRunMode(std::int32_t id) const;
    bool matchesSubMode(std::int32_t id) const;

    bool acceptsAllRunModes() const { return mAllRunModes; }
    bool acceptsAllSubModes() const { return mAllSubModes; }
    const std::vector<std::int32_t>& getRunModes() const { return mRunModes; }
    const std::vector<std::int32_t>& getSubModes() const { return mSubModes; }

private:
    bool mAllRunModes = false;
    std::vector<std::int32_t> mRunModes;
    bool mAllSubModes = false;
    std::vector<std::int32_t> mSubModes;
};

} // namespace SYMI
