/*
 * Works out how much more user data may be stored. It walks the storage folders to sum what is
 * used, takes that from a fixed budget, caps the rest by the free disk space and, for a device
 * with an entry limit, also by the share of entries still free. Disk access goes through the
 * registered FSAI::IAbstractFactory; without one the sizes and spaces count as 0. Results leave as
 * float, which holds whole numbers exactly up to 16777216 and so covers the budget of 5242880.
 */
#include "persistence/pla/cfreeuserspacecalculator.h"

#include "parameters/pari/cparameter.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/pcc/ccatalognode.h"
#include "persistence/pcc/ccatalogwalker.h"
#include "persistence/sddi/csynchronizedgetdevice.h"
#include "trace/tcsi/tcsiassert.h"

#include <algorithm>
#include <limits>

namespace PLA {

namespace {

    constexpr const char* kSource = "cfreeuserspacecalculator";

    // A byte count beyond the signed range is as good as the largest one.
    std::int64_t bytes(std::uint64_t count)
    {
        // Compared as unsigned, because casting the count first could turn a huge one negative:
        // 2^63 becomes 2^63 - 1.
        return count > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
            ? std::numeric_limits<std::int64_t>::max()
            : static_cast<std::int64_t>(count);
    }

    FSAI::IAbstractFactory* files()
    {
        FSAI::IAbstractFactory* factory = FSAI::IAbstractFactory::getInstance();
        // The null is still returned after the assertion, so each caller tests for it.
        if (factory == nullptr)
            TCSI::assertFailed(kSource, __LINE__);
        return factory;
    }

} // namespace

// The owner is ignored, which is why sumFileSizes may pass null for it.
bool CFreeUserspaceCalculator::CFSSpecificFileFilter::accept(
    const std::string& fileName, const PCC::CCatalogFolder* /*owner*/) const
{
    return fileName == m_name;
}

std::int32_t CFreeUserspaceCalculator::sumFileSizes(const std::string& path, const PCC::IChildNodeValidator& filter)
{
    FSAI::IAbstractFactory* access = files();
    FSAI::CFileEnumeratorPtr items = access != nullptr ? access->createEnumerator(path) : FSAI::CFileEnumeratorPtr();
    // No enumerator counts as nothing used, the same as an empty folder.
    if (!items)
        return 0;
    std::uint32_t sum = 0;
    while (items->hasMore()) {
        const FSAI::CFileInfo item = items->getNext();
        // Following "." or ".." would walk the same folder again without end or climb out of it.
        if (item.name.empty() || item.name == "." || item.name == "..")
            continue;
        // A link may lead out of the storage root or round in a circle.
        if ((item.attributes & FSAI::CFileInfo::LINK) != 0)
            continue;
        // Below the storage root a name stands alone: a leading backslash
        // would name the root of the disk.
        const std::string itemPath = path.empty() ? item.name : path + "\\" + item.name;
        // Folders are entered without asking the filter, which judges files only.
        if ((item.attributes & FSAI::CFileInfo::FOLDER) != 0)
            sum += static_cast<std::uint32_t>(sumFileSizes(itemPath, filter));
        else if (filter.accept(item.name, nullptr))
            sum += item.size;
    }
    return static_cast<std::int32_t>(sum);
}

std::int32_t CFreeUserspaceCalculator::getUsedUserBytes()
{
    // "Personal" counts whole, whatever its files are; the two walks from the storage root pick
    // files by their names.
    const SDD::CFSFileFilter everyFile;
    const SDD::CFSEbyFileFilter designs;
    const CFSSpecificFileFilter combinations("MyCombination.oba");
    const std::uint32_t used = static_cast<std::uint32_t>(sumFileSizes("Personal", everyFile))
        + static_cast<std::uint32_t>(sumFileSizes(std::string(), designs))
        + static_cast<std::uint32_t>(sumFileSizes(std::string(), combinations));
    return static_cast<std::int32_t>(used);
}

std::int64_t CFreeUserspaceCalculator::getDiskFreeSpace()
{
    FSAI::IAbstractFactory* access = files();
    // A 0 here also holds getBaseFreeUserSpace at 0 or below.
    return access != nullptr ? bytes(access->getFreeSpace(std::string())) : 0;
}

std::int64_t CFreeUserspaceCalculator::getDiskTotalSpace()
{
    FSAI::IAbstractFactory* access = files();
    return access != nullptr ? bytes(access->getTotalSpace(std::string())) : 0;
}

float CFreeUserspaceCalculator::getBaseFreeUserSpace()
{
    // Turns negative when more than the budget is used, and is passed on like that. With 720 bytes
    // used it is 5242160; a disk with 1000 bytes free then lowers it to 1000.
    std::int64_t room = static_cast<std::int64_t>(kUserSpace) - getUsedUserBytes();
    const std::int64_t disk = getDiskFreeSpace();
    if (room > disk)
        room = disk;
    return static_cast<float>(room);
}

float CFreeUserspaceCalculator::CInternalSpaceProvider::getFreeSpace()
{
    return static_cast<float>(static_cast<double>(getDiskFreeSpace()));
}

float CFreeUserspaceCalculator::CInternalSpaceProvider::getTotalSpace()
{
    return static_cast<float>(static_cast<double>(getDiskTotalSpace()));
}

float CFreeUserspaceCalculator::CInternalSpaceProvider::getFreeUserSpace()
{
    const float base = getBaseFreeUserSpace();
    std::int32_t limit = 0;
    // Testing -1 first keeps it from being cast to a parameter id. A parameter without a value
    // also leaves the base, and the entries are then not counted at all.
    if (mLimitParameterId == -1 || !PARI::getIntParameterValue(static_cast<PARI::PARAM_ID>(mLimitParameterId), limit))
        return base;
    return limitBy(limit, countOwnEntries(), base, true);
}

std::int32_t CFreeUserspaceCalculator::CInternalSpaceProvider::countOwnEntries()
{
    SDDI::CSynchronizedGetDeviceCatalog catalog;
    const PCC::CCatalogNodePtr root = catalog.getCatalog(*this);
    if (!root)
        return -1;
    PCC::CChildrenCounter counter;
    // Entries in sub-folders count, the folders themselves do not.
    return counter.count(*root, true, false);
}

float CFreeUserspaceCalculator::CInternalSpaceProvider::limitBy(
    std::int32_t limit, std::int32_t count, float base, bool clamp) const
{
    // A count of -1 stands for a missing root; the test on the limit also prevents a division by
    // zero.
    if (count < 0 || limit <= 0)
        return base;
    // With a limit of 80, 20 entries give 60 / 80 = 0.75, and 100 entries give -0.25, which
    // clamping raises to 0.
    float ratio = static_cast<float>(limit - count) / static_cast<float>(limit);
    if (clamp && ratio < 0.0F)
        ratio = 0.0F;
    // The ratio applies to the whole budget, not to what is left of it; the base is only a cap.
    return std::min(static_cast<float>(kUserSpace) * ratio, base);
}

} // namespace PLA
