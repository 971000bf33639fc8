/*
 * Builds the version texts and the comparable version number from the values given to the
 * constructor. The texts share one bounded formatter, and the release type is turned into its word
 * on each call.
 */
#include "frame/ver/cversioninfo.h"

#include <cstdio>

#include "frame/ossi/ossiassert.h"

namespace VER {

namespace {

    // Formats into a buffer of limit characters; a longer text is a fault of the
    // program (asserted) and comes back cut at the limit.
    template <std::size_t Limit, class... Args> std::string format(const char* pattern, Args... args)
    {
        // One character more than the limit, for the terminating zero.
        char buffer[Limit + 1];
        const int length = std::snprintf(buffer, sizeof buffer, pattern, args...);
        // snprintf returns the length of the uncut text, so a result above Limit means that
        // something was cut off.
        ZEL_ASSERT(length >= 0 && static_cast<std::size_t>(length) <= Limit);
        // After a formatting error the buffer's content cannot be relied on.
        if (length < 0)
            return std::string();
        return std::string(buffer);
    }

} // namespace

Cversioninfo::Cversioninfo(const std::string& name, std::uint16_t major, std::uint16_t minor, std::uint16_t patch,
    std::int32_t releaseType, std::int32_t buildNumber)
    : mPatch(patch)
    , mMajor(major)
    , mMinor(minor)
    , mName(name)
    , mBuildNumber(buildNumber)
    , mReleaseType(releaseType)
{
    // Two decimal digits are reserved for each part. With a minor of 100, version 1.100.0 would
    // give 20000, the same number as 2.0.0. The assertion does not change the stored value.
    ZEL_ASSERT(major < 100);
    ZEL_ASSERT(minor < 100);
    ZEL_ASSERT(patch < 100);
}

Cversioninfo::Cversioninfo()
    : Cversioninfo(kProductName, kMajor, kMinor, kPatch, kReleaseType, kBuildNumber)
{
}

std::string Cversioninfo::getVersionString(bool withName) const
{
    if (withName)
        return format<80>(
            "%s_V%02u.%02u.%02u", mName.c_str(), unsigned { mMajor }, unsigned { mMinor }, unsigned { mPatch });
    return format<80>("V%02u.%02u.%02u", unsigned { mMajor }, unsigned { mMinor }, unsigned { mPatch });
}

std::string Cversioninfo::getVersionStringWithType(bool withName) const
{
    if (withName)
        return format<160>("%s_V%02u.%02u.%02u-%s-%d", mName.c_str(), unsigned { mMajor }, unsigned { mMinor },
            unsigned { mPatch }, getReleaseTypeText(), int { mBuildNumber });
    return format<160>("V%02u.%02u.%02u-%s-%d", unsigned { mMajor }, unsigned { mMinor }, unsigned { mPatch },
        getReleaseTypeText(), int { mBuildNumber });
}

std::string Cversioninfo::getFullVersionString() const
{
    // Date and time are those of compiling this source file, not of the last link.
    return format<160>("%s_V%02u.%02u.%02u-%s-%d %s %s", mName.c_str(), unsigned { mMajor }, unsigned { mMinor },
        unsigned { mPatch }, getReleaseTypeText(), int { mBuildNumber }, __DATE__, __TIME__);
}

std::uint32_t Cversioninfo::getVersionNumber() const
{
    // 39, 9 and 14 give 390000 + 900 + 14 = 390914, so a later version compares greater.
    return std::uint32_t { mMajor } * 10000U + std::uint32_t { mMinor } * 100U + mPatch;
}

const char* Cversioninfo::getReleaseTypeText() const
{
    switch (mReleaseType) {
    case Alpha:
        return "alpha";
    case Beta:
        return "beta";
    case Release:
        return "release";
    // The constructor takes any integer as release type, so values outside the enum end up here.
    default:
        return "unknown";
    }
}

} // namespace VER
