#include "io/pfe/cmultistepadapterfpga.h"

#include "frame/ossi/ossiassert.h"

#include <algorithm>
#include <cmath>

namespace PFE {

void CMultiStepAdapterFPGA::beginBlock(std::int32_t repeat)
{
    ZEL_ASSERT(repeat < 256);
    mHeader = static_cast<std::int32_t>(mWords.size());
    mWords.insert(mWords.end(), 3, 0);
    mEntries = 0;
    mDelay = false;
    mRepeat = repeat;
}

void CMultiStepAdapterFPGA::addEntry(std::int64_t us)
{
    const double ticks = std::trunc(static_cast<double>(us) * kTicksPerUs);
    // Longer than 15887 µs does not fit a word.
    ZEL_ASSERT(ticks >= 0.0 && ticks <= 0xFFFF);
    mWords.push_back(static_cast<std::uint16_t>(std::clamp(ticks, 0.0, 65535.0)));
    ++mEntries;
}

void CMultiStepAdapterFPGA::addStep(std::uint16_t us) { addEntry(us); }

void CMultiStepAdapterFPGA::addDelay(std::int32_t us)
{
    addEntry(us);
    mDelay = true;
}

void CMultiStepAdapterFPGA::endBlock()
{
    ZEL_ASSERT(mHeader >= 0);
    if (mHeader < 0)
        return;
    ZEL_ASSERT(mEntries <= kMaxEntries);
    ZEL_ASSERT(mTableIndex >= 0);
    ZEL_ASSERT(mRepeat >= 0 && mRepeat <= 255);
    ZEL_ASSERT(!mItemPending || mItem < 16);
    std::uint32_t control = 0x8000;
    if (!mItemPending)
        control |= 0x4000;
    if (!isEffectivelyForward())
        control |= 0x1000;
    if (mTableIndex > 0)
        control |= 0x0800;
    if (!mDelay)
        control |= static_cast<std::uint32_t>(mDivisorCode) * 0x100;
    control |= static_cast<std::uint32_t>(std::clamp(mEntries, 0, kMaxEntries)) * 2;
    const std::uint32_t item = mItemPending ? std::min<std::uint32_t>(mItem, 15) : 0;
    const auto header = static_cast<std::size_t>(mHeader);
    mWords[header] = 0;
    mWords[header + 1] = static_cast<std::uint16_t>(control);
    mWords[header + 2]
        = static_cast<std::uint16_t>(static_cast<std::uint32_t>(std::clamp(mRepeat, 0, 255)) * 256 + item);
    mWords.push_back(2);
    mItemPending = false;
    mHeader = -1;
}

void CMultiStepAdapterFPGA::setStepDivisor(std::uint16_t divisor)
{
    switch (divisor) {
    case 1:
        mDivisorCode = 4;
        break;
    case 2:
        mDivisorCode = 3;
        break;
    case 4:
        mDivisorCode = 2;
        break;
    case 8:
        mDivisorCode = 1;
        break;
    default:
        ZEL_ASSERT(false);
        break;
    }
}

void CMultiStepAdapterFPGA::useCurrentTable(std::uint16_t index)
{
    ZEL_ASSERT(index <= 1);
    if (index <= 1)
        mTableIndex = index;
}

void CMultiStepAdapterFPGA::useCurrentTableItem(const std::uint32_t& item)
{
    mItemPending = true;
    mItem = item;
}

void CMultiStepAdapterFPGA::setCurrentTable(
    const std::vector<std::int32_t>& table, std::uint16_t index, const IOPI::IStepperRampStrategy* source)
{
    loadTable(table, index, source);
}

void CMultiStepAdapterFPGA::loadTable(const std::vector<std::int32_t>& table, std::uint16_t index, const void* source)
{
    ZEL_ASSERT(index <= 1);
    if (index > 1 || (source != nullptr && mLoaded[index] == source))
        return;
    ZEL_ASSERT(table.size() == kTableWords);
    if (table.size() != kTableWords)
        return;
    std::copy(table.begin(), table.end(), mMemory.begin() + static_cast<std::ptrdiff_t>(kTableWords * index));
    std::copy(table.begin(), table.end(), mMemory.begin() + static_cast<std::ptrdiff_t>(kTableWords * index + 64));
    mLoaded[index] = source;
}

} // namespace PFE
