/*
 * Builds a list of text lines by posing as the writer to which the registry exports its
 * observables. The export arrives as a name followed by its value: the name waits in mPending, and
 * the value completes the line and makes an entry. The first draw fills the list and starts a
 * timer that rebuilds it. Entries are counted objects, and the list owns one reference to each.
 */
#include "ui/uicutil/cuimodelobservables.h"

#include "trace/tcsi/cobservablesadmin.h"
#include "ui/uicutil/uicutilvalues.h"
#include "ui/uif/cuifsimpletextprovider.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace UICUtil {

namespace {

    bool startsWith(const std::string& text, const char* prefix)
    {
        return text.compare(0, std::strlen(prefix), prefix) == 0;
    }

} // namespace

CUIModelObservables::CObservable::CObservable(std::string text)
    : mText(std::move(text))
{
}

CUIModelObservables::CObservable::~CObservable() { UIF::dropReference(mProvider); }

UIF::IUIFTextProvider* CUIModelObservables::CObservable::getTextProvider()
{
    // Made on first request and kept, which works because the text of an entry does not change.
    if (mProvider == nullptr)
        UIF::assignReference(mProvider, new UIF::CUIFSimpleTextProvider(mText.c_str(), false));
    return mProvider;
}

CUIModelObservables::CUIModelObservables(const char* nameFilter)
    : mFilter(nameFilter != nullptr ? nameFilter : "")
{
}

CUIModelObservables::~CUIModelObservables() { releaseEntries(); }

void CUIModelObservables::releaseEntries()
{
    // The list is emptied before the entries are released, so nothing can reach a released one
    // through it.
    for (CObservable* entry : std::exchange(mEntries, {}))
        entry->release();
    mPending.clear();
}

UIF::CUIFPresentationModel* CUIModelObservables::getItemModel(float index)
{
    const std::int32_t at = truncatedIndex(index);
    return at >= 0 && at < static_cast<std::int32_t>(mEntries.size()) ? mEntries[static_cast<std::size_t>(at)]
                                                                      : nullptr;
}

UIF::IUIFTextProvider* CUIModelObservables::getTextProvider()
{
    // Without a filter there is no single line to show; with one, the name may not have been
    // exported.
    if (mFilter.empty() || mEntries.empty())
        return nullptr;
    return mEntries.front()->getTextProvider();
}

void CUIModelObservables::beforeDraw(UIF::CUIFWidget*)
{
    if (mStarted)
        return;
    mStarted = true;
    // Filled at once, so that listeners need not wait a second for the first lines.
    refresh();
    notifyListeners();
    startTimerCyclic(kRefreshMs);
}

void CUIModelObservables::onMessage(const MSGI::CMsgTimer&)
{
    refresh();
    notifyListeners();
}

void CUIModelObservables::refresh()
{
    // Replaces every entry, so a pointer from getItemModel() lasts past this only with a reference
    // of its own.
    releaseEntries();
    TCSI::CObservablesAdmin& registry = TCSI::CObservablesAdmin::getInstance();
    registry.writeObservables(*this);
    registry.writeReactives(*this);
    // A name left without its value makes no line.
    mPending.clear();
}

void CUIModelObservables::makeEntry()
{
    // Leaves mPending empty, so the next string is taken as a name.
    auto* entry = new CObservable(std::exchange(mPending, {}));
    entry->addRef();
    mEntries.push_back(entry);
}

BTI::ITypedWriter& CUIModelObservables::writeString(const std::string& value)
{
    // No name is waiting, so this string is one. A name other than the filter is passed over.
    if (mPending.empty()) {
        if (mFilter.empty() || value == mFilter)
            mPending = value;
        return *this;
    }
    // The value replaces such a name altogether: "class A" followed by "class B" gives the line
    // "B". A script name just loses its prefix, so "startupscripts.zip|x" with "4" gives "x: 4".
    if (startsWith(mPending, kClassPrefix)) {
        mPending = value;
        if (startsWith(mPending, "class "))
            mPending.erase(0, 6);
    } else if (startsWith(mPending, kScriptPrefix)) {
        mPending = mPending.substr(std::strlen(kScriptPrefix)) + ": " + value;
    } else {
        mPending += ": " + value;
    }
    makeEntry();
    return *this;
}

BTI::ITypedWriter& CUIModelObservables::addNumber(const char* format, double value, bool integer)
{
    // A number without a name belongs to one the filter passed over.
    if (mPending.empty())
        return *this;
    char text[64];
    // The flag must match the format, as %d needs an int and %f a double. A 32-bit integer passes
    // through double without loss.
    if (integer)
        std::snprintf(text, sizeof text, format, static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, format, value);
    mPending += text;
    makeEntry();
    return *this;
}

BTI::ITypedWriter& CUIModelObservables::writeShort(std::int16_t value) { return addNumber(": %d", value, true); }

BTI::ITypedWriter& CUIModelObservables::writeUShort(std::uint16_t value) { return addNumber(": %d", value, true); }

BTI::ITypedWriter& CUIModelObservables::writeLong(std::int32_t value) { return addNumber(": %d", value, true); }

BTI::ITypedWriter& CUIModelObservables::writeULong(std::uint32_t value)
{
    // Printed through the signed conversion.
    return addNumber(": %d", static_cast<std::int32_t>(value), true);
}

BTI::ITypedWriter& CUIModelObservables::writeFloat(float value) { return addNumber(": %f", value, false); }

BTI::ITypedWriter& CUIModelObservables::writeDouble(double value) { return addNumber(": %f", value, false); }

} // namespace UICUtil
