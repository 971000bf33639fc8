#include "embroidery/emmcmduart/cspeedstitchlength.h"

#include "embroidery/emmcmd/emmcmdtrace.h"
#include "embroidery/hgd/cpoint.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/iinputstreamer.h"
#include "trace/seri/isercontext.h"

#include <cstring>
#include <string>

namespace EMMCmdUART {

namespace {

    void traceError(const std::string& text)
    {
        if (EMMCmd::getTraceArea().isEnabled(TCSI::eTraceError))
            EMMCmd::traceText(TCSI::eTraceError, text);
    }

} // namespace

CSpeedStitchLength::~CSpeedStitchLength() { clear(); }

void CSpeedStitchLength::clear()
{
    for (HGD::CPoint* entry : mEntries)
        delete entry;
    mEntries.clear();
}

void CSpeedStitchLength::setEntries(TEntries entries)
{
    clear();
    mEntries = std::move(entries);
}

void CSpeedStitchLength::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::int16_t> hoop("HoopID", &mHoopId);
    sink.addSimpleAttribute(hoop);
    SERI::CSimpleAttribute<std::int16_t> sector("SectorID", &mSectorId);
    sink.addSimpleAttribute(sector);
    SERI::CSimpleAttribute<std::int16_t> table("TableID", &mTableId);
    sink.addSimpleAttribute(table);
    SERI::CSimpleAttribute<std::int16_t> startAt("StartAt", &mStartAt);
    sink.addSimpleAttribute(startAt);
    SERI::CComplexCollection<TEntries> entries("SpeedStitchLength", &mEntries, this);
    sink.addCollection(entries);
}

void CSpeedStitchLength::readFrom(SERI::IInputStreamer& streamer)
{
    // The collection takes its items only into an empty table.
    clear();
    SERI::IComplexType::readFrom(streamer);
    if (streamer.getState() == SERI::IStreamer::eGood && mEntries.empty()) {
        traceError(std::string(kClassName) + " without entries");
        streamer.setState(SERI::IStreamer::eBadFormat);
    }
}

SERI::IComplexType* CSpeedStitchLength::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, HGD::CPoint::kClassName) == 0)
        return new HGD::CPoint();
    traceError(
        std::string(kClassName) + ": " + (className != nullptr ? className : "") + " is no " + HGD::CPoint::kClassName);
    return nullptr;
}

const HGD::CPoint* CSpeedStitchLength::entryFor(std::uint16_t length) const
{
    if (mEntries.empty())
        return nullptr;
    const std::int32_t index = length > mStartAt ? length - mStartAt : 1;
    if (static_cast<std::size_t>(index) < mEntries.size())
        return mEntries[static_cast<std::size_t>(index)];
    return mEntries.back();
}

std::int16_t CSpeedStitchLength::getValueX(std::uint16_t length)
{
    const HGD::CPoint* entry = entryFor(length);
    return entry != nullptr ? entry->getX() : 0;
}

std::int16_t CSpeedStitchLength::getValueY(std::uint16_t length)
{
    const HGD::CPoint* entry = entryFor(length);
    return entry != nullptr ? entry->getY() : 0;
}

} // namespace EMMCmdUART
