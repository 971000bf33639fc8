#pragma once

#include "parameters/pari/paramid.h"
#include "persistence/sdd/cfsfilefilter.h"
#include "persistence/sddi/ilogicdevicerequest.h"

#include <cstdint>
#include <string>

namespace PLA {

// The user-data budget of the internal memory: 5 MiB, less what personal
// patterns, embroidery files and combination archives already take, and
// never more than the disk of the working folder has free. Nothing is
// cached: every question walks the folders anew.
class CFreeUserspaceCalculator {
public:
    static constexpr std::int32_t kUserSpace = 5242880;

    // The space answers that the internal device kinds share.
    class CInternalSpaceProvider : public SDDI::ILogicDeviceProvider {
    public:
        float getFreeSpace() override;
        // The base value, cut further by the limit parameter when one is set.
        float getFreeUserSpace() override;
        float getTotalSpace() override;
        float getTotalUserSpace() override { return static_cast<float>(kUserSpace); }

        // The parameter whose latest value is the device's largest entry count
        // (-1: none).
        void setLimitParameterId(std::int32_t id) { mLimitParameterId = id; }
        std::int32_t getLimitParameterId() const { return mLimitParameterId; }

    protected:
        // The entries below the device's own catalogue root, sub-folders
        // included; -1 without a root.
        std::int32_t countOwnEntries();
        // min(5 MiB x (limit - count) / limit, base), the ratio not below 0
        // unless clamp is off; the base without a root.
        float limitBy(std::int32_t limit, std::int32_t count, float base, bool clamp) const;

    private:
        std::int32_t mLimitParameterId = -1;
    };

    // Accepts exactly one file name, letter case included.
    class CFSSpecificFileFilter : public SDD::CFSFileFilter {
    public:
        explicit CFSSpecificFileFilter(std::string name)
            : m_name(std::move(name))
        {
        }
        std::string getDefaultExtension() const override { return {}; }
        bool accept(const std::string& fileName, const PCC::CCatalogFolder* owner) const override;

    private:
        std::string m_name;
    };

    // The bytes of the accepted files below the path ("" is the storage
    // root), through every sub-folder but no symbolic link.
    static std::int32_t sumFileSizes(const std::string& path, const PCC::IChildNodeValidator& filter);
    // Personal patterns, embroidery files anywhere, "MyCombination.oba"
    // anywhere.
    static std::int32_t getUsedUserBytes();
    // The budget left, at most the disk's free space.
    static float getBaseFreeUserSpace();
    // The disk of the working folder.
    static std::int64_t getDiskFreeSpace();
    static std::int64_t getDiskTotalSpace();
};

} // namespace PLA
