#pragma once

#include <cstdint>
#include <string>

namespace VER {

// The software version of the system; every user builds its own instance
// from these constants.
inline constexpr const char* kProductName = "Zel";
inline constexpr std::uint16_t kMajor = 39;
inline constexpr std::uint16_t kMinor = 9;
inline constexpr std::uint16_t kPatch = 14;
inline constexpr std::int32_t kReleaseType = 1; // beta
inline constexpr std::int32_t kBuildNumber = 160566;

class Cversioninfo {
public:
    enum EReleaseType : std::int32_t { Alpha = 0, Beta = 1, Release = 2 };

    // Each of major, minor and patch must be below 100.
    Cversioninfo(const std::string& name, std::uint16_t major, std::uint16_t minor, std::uint16_t patch,
        std::int32_t releaseType, std::int32_t buildNumber);
    // The system's own version.
    Cversioninfo();

    // "V39.09.14", with the name "Zel_V39.09.14".
    std::string getVersionString(bool withName = false) const;
    // "V39.09.14-beta-160566", with the name first as above.
    std::string getVersionStringWithType(bool withName = false) const;
    // Name, version, release type and build number, then the build date and time.
    std::string getFullVersionString() const;
    // major * 10000 + minor * 100 + patch.
    std::uint32_t getVersionNumber() const;

    // "alpha", "beta", "release" or "unknown".
    const char* getReleaseTypeText() const;

    std::uint16_t getMajor() const { return mMajor; }
    std::uint16_t getMinor() const { return mMinor; }
    std::uint16_t getPatch() const { return mPatch; }
    const std::string& getName() const { return mName; }
    std::int32_t getBuildNumber() const { return mBuildNumber; }
    std::int32_t getReleaseType() const { return mReleaseType; }

private:
    std::uint16_t mPatch;
    std::uint16_t mMajor;
    std::uint16_t mMinor;
    std::string mName;
    std::int32_t mBuildNumber;
    std::int32_t mReleaseType;
};

} // namespace VER
