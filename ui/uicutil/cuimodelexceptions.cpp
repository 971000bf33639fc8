/*
 * Collects reported exceptions in a list, oldest first, until confirm() empties it. onMessage
 * sorts the codes: some are ignored, low memory flushes the bitmap cache and sends a message box
 * request, and the rest become entries. The list holds one reference per entry, given back by
 * clear() or the destructor.
 */
#include "ui/uicutil/cuimodelexceptions.h"

#include "ui/uif/cuifbitmapprovidercache.h"

#include <cmath>

namespace UICUtil {

namespace {
    constexpr const char* kSource = "cuimodelexceptions";
} // namespace

CUIModelExceptions::CException::CException(std::int32_t code, std::int32_t severity, const std::string& info)
    : UIF::CUIFSimpleTextPresentationModel(mText, false)
    , mCode(code)
    , mSeverity(severity)
{
    // copy() adds no terminator; the zeroed buffer, one longer than kMaxText, supplies it. Of a
    // 150-character text the first 99 remain.
    info.copy(mText, kMaxText);
}

CUIModelExceptions::CUIModelExceptions(OMThread* thread)
    : CUIReactiveValueModel(thread)
{
}

CUIModelExceptions::~CUIModelExceptions()
{
    for (CException* exception : mPending)
        exception->release();
    UIF::dropReference(mConfirm);
}

bool CUIModelExceptions::create()
{
    UIF::assignReference(mConfirm, new CActionConfirmOK(this, kSource, 140));
    return true;
}

void CUIModelExceptions::terminate() { releaseAsPart(); }

void CUIModelExceptions::doInitialize(UICI::CUIConfirmationTokenPtr) {}

void CUIModelExceptions::doDeinitialize(UICI::CUIConfirmationTokenPtr) {}

UIF::CUIFPresentationModel* CUIModelExceptions::getItemModel(float position)
{
    // NaN passes a plain comparison, so it is tested by itself before the cast. 0.5 yields null,
    // 2.7 the second entry.
    if (std::isnan(position) || position < 1.0F)
        return nullptr;
    const auto index = static_cast<std::size_t>(position) - 1;
    return index < mPending.size() ? mPending[index] : nullptr;
}

void CUIModelExceptions::onMessage(const EXMI::CMsgEXMThrowException& message)
{
    switch (message.getID()) {
    case kConditionViolation:
    case kThreadBreak:
    case kThreadRunOut:
    case kMainDriveBlocked:
        // Their own screens show them.
        return;
    case kLowMemory:
        UIF::CUIFBitmapProviderCache::getInstance().flush();
        send(kLowMemoryBoxType, std::string(kLowMemoryPage));
        return;
    default:
        break;
    }
    auto* exception = new CException(message.getID(), message.getSeverity(), message.getInfo());
    exception->addRef();
    mPending.push_back(exception);
    notifyListeners();
}

void CUIModelExceptions::clear()
{
    // Swapped out first, so that code run by a release finds the list already empty.
    std::vector<CException*> pending;
    pending.swap(mPending);
    for (CException* exception : pending)
        exception->release();
}

void CUIModelExceptions::confirm()
{
    clear();
    notifyListeners();
}

} // namespace UICUtil
