/*
 * Keeps a list of recently used patterns, newest first, each row with some catalogue properties
 * and the stitch settings captured when it was last added. The file is read on demand by getMax,
 * addEntry and locateEntry, and addEntry writes it back. Choosing a row through setValue asks the
 * control for its pattern, and applyStoredSettingsOnce then sends the row's settings a single
 * time. A property filter only enables or disables rows, so indexes do not shift. The list owns
 * one reference to each item.
 */
#include "ui/uicsew/cuicsewmodelhistory.h"

#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparametereepromarchive.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/iabstractfactory.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/tcsi/ctracearea.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/uicsewtext.h"
#include "ui/uicsew/uicsewtrace.h"
#include "ui/uif/cuifcolor.h"
#include "ui/uif/cuifsimpletextprovider.h"
#include "ui/uif/cuifstreamedbitmapprovider.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <memory>

namespace UICSew {
namespace {

    // The stitch settings a history item keeps, in ascending id order: the
    // order they are stored and sent in.
    constexpr std::array<std::int32_t, 20> kHistoryIds { PARI::SEW_BALANCE_X, PARI::SEW_BALANCE_Y,
        PARI::SEW_THREAD_TENSION, PARI::SEW_PATTERN_REPEAT_COUNT, PARI::SEW_PATTERN_MIRROR_HORIZONTAL,
        PARI::SEW_PATTERN_MIRROR_VERTICAL, PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH,
        PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, PARI::SEW_ELONGATION_FACTOR, PARI::SEW_PATTERN_FAMILY_INDEX,
        PARI::SEW_SKIP_STITCHES_COUNT, PARI::SEW_OFFSET_X, PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y,
        PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, PARI::SEW_PATTERN_TAPERING_ANGLE,
        PARI::SEW_PATTERN_TAPERING_LENGTH, PARI::SEW_PATTERN_ORIENTATION_ANGLE, PARI::SEW_PATTERN_DARNING_LENGTH,
        PARI::SEW_BALANCE_UPPER_Y };

    // The catalogue properties a row keeps.
    constexpr std::array<std::int32_t, 5> kEntryIds { PARI::SEW_COMBINATION_NUMBER, PARI::ZEL_THUMBNAIL,
        PARI::ZEL_PERSISTENT_OBJECT_ID, PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE,
        PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION };

    constexpr std::size_t kMaxRowText = 99;
    constexpr std::uint32_t kWhite = 0xFFFFFF;

    bool holdsValue(PARI::CParameter* parameter)
    {
        if (parameter == nullptr)
            return false;
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        return value != nullptr && !value->isEmpty();
    }

    // Passes a null parameter through as a null value, so results of find() can be handed in
    // unchecked.
    PARI::CVariant* effective(PARI::CParameter* parameter)
    {
        return parameter != nullptr ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
    }

    // Two missing values count as equal, one missing value as different. Types must match as well,
    // so an integer 5 is not the same as a float 5.
    bool sameTypedValue(PARI::CParameter* a, PARI::CParameter* b)
    {
        const PARI::CVariant* x = effective(a);
        const PARI::CVariant* y = effective(b);
        if (x == nullptr || y == nullptr)
            return x == y;
        return x->getType() == y->getType() && a->hasSameValue(b);
    }

    void traceError(const std::string& text) { traceText(TCSI::eTraceError, text); }

} // namespace

// Takes over only properties that hold a value, so a later find() that returns null means the row
// has none. Settings come along when a row is read from the file; for a new entry they are null
// and captureSettings() fills them in.
CUICSewModelHistory::CHistoryItem::CHistoryItem(
    CUICSewControl* control, const PARI::IParameterSet& properties, const PARI::IParameterSet* settings)
    : mControl(control)
{
    for (const std::int32_t id : kEntryIds) {
        PARI::CParameter* property = properties.find(static_cast<PARI::PARAM_ID>(id));
        if (holdsValue(property))
            mEntryValues.addParameter(property);
    }
    if (settings != nullptr)
        settings->copyClonesTo(mStitchSettings);
    PARI::CParameter* identity = mEntryValues.find(PARI::ZEL_PERSISTENT_OBJECT_ID);
    // Kept as a plain integer for the search in locateEntry().
    if (holdsValue(identity) && effective(identity)->isNumeric())
        mPersistentId = effective(identity)->getInt();
}

CUICSewModelHistory::CHistoryItem::~CHistoryItem()
{
    UIF::dropReference(mTextProvider);
    UIF::dropReference(mBitmapProvider);
}

// Builds the text on first use and keeps it. A missing, empty or otherwise typed value gives null
// and is tried again on the next call.
UIF::IUIFTextProvider* CUICSewModelHistory::CHistoryItem::getTextProvider()
{
    if (mTextProvider != nullptr)
        return mTextProvider;
    const PARI::CVariant* value = effective(mEntryValues.find(PARI::SEW_COMBINATION_NUMBER));
    if (value == nullptr)
        return nullptr;
    std::string text;
    if (value->isInt()) {
        text = std::to_string(value->getInt());
    } else if (value->isFloat()) {
        // The same in every process locale.
        text = SewText::fixed(static_cast<double>(value->getFloat()), 2);
    } else if (value->isString()) {
        text = value->getString().substr(0, kMaxRowText);
    }
    if (text.empty())
        return nullptr;
    UIF::assignReference(
        mTextProvider, static_cast<UIF::IUIFTextProvider*>(new UIF::CUIFSimpleTextProvider(text.c_str(), true)));
    return mTextProvider;
}

// Built once and kept like the text. An array without data still yields a provider, just one that
// was never given a picture.
UIF::IUIFBitmapProvider* CUICSewModelHistory::CHistoryItem::getBitmapProvider()
{
    if (mBitmapProvider != nullptr)
        return mBitmapProvider;
    const PARI::CVariant* value = effective(mEntryValues.find(PARI::ZEL_THUMBNAIL));
    if (value == nullptr || !value->isByteArray())
        return nullptr;
    auto* picture = new UIF::CUIFStreamedBitmapProvider();
    picture->setTransparentColorValue(UIF::CUIFColor(kWhite));
    const BTI::CByteArray& bytes = value->getByteArray();
    if (bytes.getData() != nullptr)
        picture->initFromStream(bytes.getData(), bytes.getLength());
    UIF::assignReference(mBitmapProvider, static_cast<UIF::IUIFBitmapProvider*>(picture));
    return mBitmapProvider;
}

// The control's gate is asked on each call and never stored, so the flag set by the filter
// survives while selection is blocked.
bool CUICSewModelHistory::CHistoryItem::isEnabled()
{
    const bool gate = mControl == nullptr || mControl->isSelectionEnabled();
    return gate && CUIFDefaultPresentationModel::isEnabled();
}

// Replaces the stored settings with the present ones; clearing first keeps a setting that has
// since lost its value from lingering.
void CUICSewModelHistory::CHistoryItem::captureSettings()
{
    mStitchSettings.removeAll();
    for (const std::int32_t id : kHistoryIds) {
        const PARI::CParameterPtr latest = PARI::getParameter(id);
        if (!holdsValue(latest.get()))
            continue;
        // The family index is kept whenever it has an effective value, the others only when
        // LAYER_TEMP itself holds one.
        if (id == PARI::SEW_PATTERN_FAMILY_INDEX || latest->hasLayerValue(PARI::LAYER_TEMP))
            mStitchSettings.addParameter(latest.get());
    }
}

CUICSewModelHistory::CUICSewModelHistory(CUICSewControl* control, std::string fileName)
    : mControl(control)
    , mFileName(std::move(fileName))
{
}

CUICSewModelHistory::~CUICSewModelHistory() { clearItems(); }

// Gives up the list's references only; an item someone else still holds lives on.
void CUICSewModelHistory::clearItems()
{
    for (CHistoryItem* item : mItems)
        item->release();
    mItems.clear();
}

CUICSewModelHistory::CHistoryItem* CUICSewModelHistory::getItem(std::int32_t index) const
{
    if (index < 0 || index >= getCount())
        return nullptr;
    return mItems[static_cast<std::size_t>(index)];
}

// An empty history gives -1, the index before row 0.
float CUICSewModelHistory::getMax()
{
    loadIfDue();
    return static_cast<float>(getCount() - 1);
}

// For example 2.9 gives row 2 and -0.5 gives row 0, while -1 and NaN give null. The negated test
// is what catches NaN, for which both comparisons are false.
UIF::CUIFPresentationModel* CUICSewModelHistory::getItemModel(float value)
{
    // Truncated toward zero; anything outside the int range is no row.
    if (!(value > -1.0F && value < static_cast<float>(std::numeric_limits<std::int32_t>::max())))
        return nullptr;
    return getItem(static_cast<std::int32_t>(value));
}

// Highlights the row and, if it exists, asks the control for its pattern. An index without a row
// is still stored, but getItem() answers null for it.
void CUICSewModelHistory::setValue(float value)
{
    // Truncated toward zero; what no int holds highlights nothing.
    mSelectedIndex = value > static_cast<float>(std::numeric_limits<std::int32_t>::min())
            && value < static_cast<float>(std::numeric_limits<std::int32_t>::max())
        ? static_cast<std::int32_t>(value)
        : -1;
    if (CHistoryItem* item = getItem(mSelectedIndex)) {
        // Cleared before the control is asked, so applyStoredSettingsOnce() already finds the
        // settings due if it is reached during that call.
        mSettingsApplied = false;
        PARI::CParameter* identity = item->getEntryValues().find(PARI::ZEL_PERSISTENT_OBJECT_ID);
        if (mControl != nullptr && identity != nullptr)
            mControl->selectPatternByProperty(PARI::CParameterPtr(identity), true);
    }
    notifyListeners();
}

// A capacity of 0 turns off both loading and adding.
void CUICSewModelHistory::setCapacity(std::int32_t count) { mCapacity = std::max(count, 0); }

std::vector<std::int32_t> CUICSewModelHistory::getHistoryRelevantIds()
{
    return { kHistoryIds.begin(), kHistoryIds.end() };
}

// The binary search needs kHistoryIds in ascending order; an id out of place could be missed.
bool CUICSewModelHistory::isHistoryParameter(std::int32_t id)
{
    return std::binary_search(kHistoryIds.begin(), kHistoryIds.end(), id);
}

// Does nothing once there are rows, so callers may call it freely. While the list is empty each
// call tries the file again.
void CUICSewModelHistory::loadIfDue()
{
    if (!mItems.empty() || mCapacity == 0)
        return;
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr)
        return;
    std::unique_ptr<FSAI::IReader> reader = files->createReader(nullptr, mFileName);
    if (reader == nullptr || !reader->isGood())
        return;
    reader->seek(0, SEEK_END);
    const std::int32_t size = reader->tell();
    reader->seek(0, SEEK_SET);
    if (size <= 0)
        return;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (reader->read(bytes.data(), size) != size) {
        traceError("CUICSewModelHistory: " + mFileName + " could not be read");
        return;
    }
    SERI::CBinaryBufferReader buffer(bytes.data(), size);
    SERI::CByteStream2Obj streamer(&buffer);
    std::int32_t version = 0;
    SERI::CSimpleAttribute<std::int32_t> versionAttribute("Version", &version);
    streamer.streamSimpleAttribute(versionAttribute);
    // Another layout version is not interpreted; the history just stays empty.
    if (!streamer.isGood() || version != kVersion)
        return;
    std::int32_t announced = 0;
    SERI::CSimpleAttribute<std::int32_t> countAttribute("NrOfHistoryItems", &announced);
    streamer.streamSimpleAttribute(countAttribute);
    // With a capacity of 10 and 25 announced items, the first 10 are read, which are the newest. A
    // negative count reads none.
    const std::int32_t wanted = std::min(mCapacity, announced);
    for (std::int32_t i = 0; i < wanted && streamer.isGood(); ++i) {
        PARI::CRwParamSet entry;
        PARI::CRwParamSet settings;
        PARI::CParameterEEPromArchive::CValueStreamer entryList(entry);
        streamer.streamCollection(entryList);
        PARI::CParameterEEPromArchive::CValueStreamer settingsList(settings);
        streamer.streamCollection(settingsList);
        // A half-read item would be written back without its identity or
        // its settings: it goes, those before it stay.
        if (!streamer.isGood()) {
            traceError("CUICSewModelHistory: " + mFileName + " is damaged at item " + std::to_string(i)
                + "; the items before it are kept");
            break;
        }
        auto* item = new CHistoryItem(mControl, entry, &settings);
        item->addRef();
        mItems.push_back(item);
    }
    // The filter may have been set before the rows were loaded.
    applyFilter();
    notifyListeners();
}

// Writes version, count and then each item's properties followed by its settings. loadIfDue()
// reads in the same order, so the two must change together, along with kVersion.
void CUICSewModelHistory::save()
{
    FSAI::IAbstractFactory* files = FSAI::IAbstractFactory::getInstance();
    if (files == nullptr)
        return;
    std::string bytes;
    {
        SERI::CBinaryBufferWriter buffer(bytes);
        SERI::CObj2ByteStream streamer(&buffer);
        std::int32_t version = kVersion;
        SERI::CSimpleAttribute<std::int32_t> versionAttribute("Version", &version);
        streamer.streamSimpleAttribute(versionAttribute);
        std::int32_t count = getCount();
        SERI::CSimpleAttribute<std::int32_t> countAttribute("NrOfHistoryItems", &count);
        streamer.streamSimpleAttribute(countAttribute);
        for (CHistoryItem* item : mItems) {
            PARI::CParameterEEPromArchive::CValueStreamer entryList(item->getEntryValues());
            streamer.streamCollection(entryList);
            PARI::CParameterEEPromArchive::CValueStreamer settingsList(item->getStitchSettings());
            streamer.streamCollection(settingsList);
        }
        // The streamer and buffer end with this block, so the bytes are complete before their size
        // is taken.
        buffer.flush();
    }
    // The writer replaces the file only once every byte is written, so a
    // failure keeps the old history.
    std::unique_ptr<FSAI::IWriter> writer = files->createWriter(nullptr, mFileName, true);
    const auto size = static_cast<std::int32_t>(bytes.size());
    if (writer == nullptr || !writer->isGood() || writer->write(bytes.data(), size) != size)
        traceError("CUICSewModelHistory: " + mFileName + " could not be written");
}

// Puts the entry in front with freshly captured settings. With a capacity of 3 and rows A, B, C,
// adding B gives B, A, C; adding D next gives D, B, A and releases C.
void CUICSewModelHistory::addEntry(const PCC::CCatalogNodePtr& entry)
{
    // Loading comes first, since otherwise save() would overwrite the stored history with just the
    // new entry.
    loadIfDue();
    if (!entry || mCapacity == 0)
        return;
    const PARI::CParameterPtr identity = entry->getProperty(PARI::ZEL_PERSISTENT_OBJECT_ID);
    if (!holdsValue(identity.get()))
        return;
    auto found = std::find_if(mItems.begin(), mItems.end(), [&](CHistoryItem* item) {
        return sameTypedValue(item->getEntryValues().find(PARI::ZEL_PERSISTENT_OBJECT_ID), identity.get());
    });
    CHistoryItem* item = nullptr;
    // In an empty list begin and end are equal, hence the second test. A row already in front
    // keeps its place, so only its settings are renewed and saved.
    if (found == mItems.begin() && found != mItems.end()) {
        item = *found;
        item->captureSettings();
        save();
        return;
    }
    if (found != mItems.end()) {
        item = *found;
        // The list's reference moves along with the pointer, so no addRef is needed when the item
        // is inserted again.
        mItems.erase(found);
    } else {
        item = new CHistoryItem(mControl, entry->getPropertySet());
        item->addRef();
        // A new row has to obey a filter that is already in force.
        if (!mFilter.getMembers().empty())
            item->setEnabled(matches(*item));
    }
    mItems.insert(mItems.begin(), item);
    item->captureSettings();
    while (getCount() > mCapacity) {
        mItems.back()->release();
        mItems.pop_back();
    }
    mSelectedIndex = 0;
    notifyListeners();
    save();
}

// Highlights the row with the entry's numeric identity without selecting a pattern. No entry,
// another type of identity or no match leaves -1, and listeners are told either way.
void CUICSewModelHistory::locateEntry(const PCC::CCatalogNodePtr& entry)
{
    loadIfDue();
    mSelectedIndex = -1;
    const PARI::CParameterPtr identity
        = entry ? entry->getProperty(PARI::ZEL_PERSISTENT_OBJECT_ID) : PARI::CParameterPtr();
    const PARI::CVariant* value = effective(identity.get());
    if (value != nullptr && value->isNumeric()) {
        const std::int32_t wanted = value->getInt();
        for (std::int32_t i = 0; i < getCount(); ++i) {
            if (mItems[static_cast<std::size_t>(i)]->getPersistentId() == wanted) {
                mSelectedIndex = i;
                break;
            }
        }
    }
    notifyListeners();
}

void CUICSewModelHistory::applyStoredSettingsOnce()
{
    if (mSettingsApplied)
        return;
    // Set even when no row is highlighted, so later calls send nothing until setValue() hits an
    // existing row.
    mSettingsApplied = true;
    if (CHistoryItem* item = getItem(mSelectedIndex))
        mSender.sendAll(item->getStitchSettings());
}

// A null filter drops all conditions, one with a value sets the condition for its id, and one
// without a value removes just that condition.
void CUICSewModelHistory::setPropertyFilter(const PARI::CParameterPtr& filter)
{
    if (!filter)
        mFilter.removeAll();
    else if (holdsValue(filter.get()))
        mFilter.insert(filter.get());
    else
        mFilter.remove(filter->getId());
    applyFilter();
    notifyListeners();
}

void CUICSewModelHistory::applyFilter()
{
    for (CHistoryItem* item : mItems)
        item->setEnabled(matches(*item));
}

// All conditions must agree, but a row lacking the property passes that one. Thumbnails are
// compared by presence alone, the rest by type and value.
bool CUICSewModelHistory::matches(CHistoryItem& item)
{
    for (const auto& [id, wanted] : mFilter.getMembers()) {
        PARI::CParameter* held = item.getEntryValues().find(static_cast<PARI::PARAM_ID>(id));
        if (held == nullptr)
            continue;
        const bool agree
            = id == PARI::ZEL_THUMBNAIL ? holdsValue(held) == holdsValue(wanted) : sameTypedValue(held, wanted);
        if (!agree)
            return false;
    }
    return true;
}

} // namespace UICSew
