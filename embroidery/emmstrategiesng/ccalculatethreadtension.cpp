/*
 * Works out the release factors of the stitches from the tables of the current thread tension
 * strategy. classifyStitch first gives an item its direction, its turn against the previous item
 * and a type, GS, ZZ or Z; calculateThreadTension then takes the first four items, sets the factor
 * of the fourth and may correct the second and third. Both rely on the direction and turn left in
 * the earlier items, so stitches have to be classified in sewing order. Changes of the draft mode
 * or thread type parameter switch the strategy, and with it each table value looked up by name.
 */
#include "embroidery/emmstrategiesng/ccalculatethreadtension.h"

#include "embroidery/emmcmd/cdrivespeedparameters.h"
#include "embroidery/emmstrategiesng/cthreadtensionstrategy.h"
#include "embroidery/emmstrategiesng/emmstrategiesngtrace.h"
#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace EMMStrategiesNG {

namespace {

    using EBYI::IDriveSpeedItem;
    using EMMCmd::CDriveSpeedParameters;

    // Positions of the four items calculateThreadTension weighs against each other. Items after
    // them only contribute their lengths.
    constexpr std::size_t kS0 = 0;
    constexpr std::size_t kS1 = 1;
    constexpr std::size_t kS2 = 2;
    constexpr std::size_t kS3 = 3;

    std::int32_t vectorLength(IDriveSpeedItem& item)
    {
        return CCalculateThreadTension::geometry(item.getDeltaX(), item.getDeltaY()).length;
    }

} // namespace

// The parameter changes arrive on the design driver's thread, which the
// calculations run on.
CCalculateThreadTension::CCalculateThreadTension()
{
    listenToParameter(PARI::EBY_ENABLE_DRAFT_MODE, true);
    listenToParameter(PARI::EBY_SPECIAL_THREAD_TYPE, true);
}

CCalculateThreadTension::~CCalculateThreadTension()
{
    // Stops listening before the strategies are deleted, because a parameter change searches them.
    listenToParameter(PARI::EBY_ENABLE_DRAFT_MODE, false);
    listenToParameter(PARI::EBY_SPECIAL_THREAD_TYPE, false);
    clearStrategies();
}

void CCalculateThreadTension::clearStrategies()
{
    // Every strategy once: the current one is one of them.
    for (CThreadTensionStrategy* strategy : mStrategies)
        delete strategy;
    mStrategies.clear();
    mCurrent = nullptr;
}

void CCalculateThreadTension::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<bool> ofs("EnableOfsStrategy", &mEnableOfsStrategy);
    sink.addSimpleAttribute(ofs);
    SERI::CSimpleAttribute<bool> pprev("EnablePPrevReduction", &mEnablePPrevReduction);
    sink.addSimpleAttribute(pprev);
    SERI::CSimpleAttribute<std::int32_t> gsRange("GS_Range", &mGSRange);
    sink.addSimpleAttribute(gsRange);
    SERI::CSimpleAttribute<double> basting("GS_BastingFac", &mGSBastingFac);
    sink.addSimpleAttribute(basting);
    SERI::CSimpleAttribute<std::int32_t> start("GS_StartHighAngle", &mGSStartHighAngle);
    sink.addSimpleAttribute(start);
    SERI::CSimpleAttribute<std::int32_t> end("GS_EndHighAngle", &mGSEndHighAngle);
    sink.addSimpleAttribute(end);
    SERI::CSimpleAttribute<std::int32_t> zzRange("ZZ_Range", &mZZRange);
    sink.addSimpleAttribute(zzRange);
    SERI::CComplexCollection<std::vector<CThreadTensionStrategy*>> strategies(
        "ThreadTensionStrategy", &mStrategies, &CFSStrategyFactory::getInstance());
    sink.addCollection(strategies);
}

void CCalculateThreadTension::readFrom(SERI::IInputStreamer& streamer)
{
    // A second read replaces the strategies.
    clearStrategies();
    EMMCmd::ICalculateThreadTension::readFrom(streamer);
    // clearStrategies left no current strategy, so one is chosen by name. If the name is not among
    // those read, selectStrategy changes nothing.
    selectStrategy(kDefaultStrategy);
}

// Takes over the strategy, which clearStrategies deletes later, so it must not be added twice or
// be null. The first one added becomes current until another is selected.
void CCalculateThreadTension::addStrategy(CThreadTensionStrategy* strategy)
{
    mStrategies.push_back(strategy);
    if (mCurrent == nullptr)
        mCurrent = strategy;
}

// The first strategy of that name wins. An unknown name returns false and keeps the current
// strategy, which applyParameters relies on.
bool CCalculateThreadTension::selectStrategy(const std::string& name)
{
    for (CThreadTensionStrategy* strategy : mStrategies) {
        if (strategy->getName() == name) {
            mCurrent = strategy;
            return true;
        }
    }
    return false;
}

bool CCalculateThreadTension::getStrategyName(std::string& name)
{
    if (mCurrent == nullptr)
        return false;
    name = mCurrent->getName();
    return true;
}

void CCalculateThreadTension::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr& parameter = message.getParameter();
    if (parameter.isNull())
        return;
    applyParameters(parameter->getId() == PARI::EBY_ENABLE_DRAFT_MODE);
}

// Builds the strategy name from both parameters: draft off and thread type 2 give
// "KroeteMitMetallicFaden", draft on and type 0 "HaseMitStdFaden". Without a readable thread type
// the name has no second part. When the draft parameter itself changed but cannot be read, it
// counts as off.
void CCalculateThreadTension::applyParameters(bool draftChanged)
{
    bool draft = false;
    const bool hasDraft = PARI::getBoolParameterValue(PARI::EBY_ENABLE_DRAFT_MODE, draft);
    std::int32_t thread = 0;
    const bool hasThread = PARI::getIntParameterValue(PARI::EBY_SPECIAL_THREAD_TYPE, thread);
    std::string name;
    if (draftChanged || hasDraft) {
        name = draft ? "Hase" : "Kroete";
        if (hasThread)
            name += thread > 0 ? "MitMetallicFaden" : "MitStdFaden";
    }
    selectStrategy(name);
}

CCalculateThreadTension::SGeometry CCalculateThreadTension::geometry(std::int32_t dx, std::int32_t dy)
{
    SGeometry g;
    // Squared as doubles, since the product of two large deltas could overflow 32 bits. Adding 0.5
    // rounds to the nearest whole length.
    g.length = static_cast<std::int32_t>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy) + 0.5);
    double angle = 0.0;
    if (dx != 0) {
        // atan covers only the right half plane, so a negative dx needs half a turn added. For
        // (-3, -4) that is 0.927 + 3.142 = 4.069, which gives raw 233 and direction -127.
        angle = std::atan(static_cast<double>(dy) / dx);
        if (dx < 0)
            angle += std::numbers::pi;
    } else {
        // A vertical move would divide by zero above. A move of (0, 0) also ends here, with length
        // 0 and direction 90.
        angle = dy < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
    }
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    // 57.3 as the module's tables were made with.
    g.raw = static_cast<std::int32_t>(angle * 57.3);
    // Brings the angle into -179 to 180, the range change expects; raw itself stays non-negative
    // for isHighAngle.
    g.direction = g.raw >= 181 ? g.raw - 360 : g.raw;
    return g;
}

// The smaller angle between two directions, 0 to 180. For 170 and -170 the difference of 340
// becomes 20.
std::int32_t CCalculateThreadTension::change(std::int32_t direction, std::int32_t previous)
{
    const std::int32_t d = std::abs(direction - previous);
    return d < 181 ? d : 360 - d;
}

// Piecewise linear, with the end values held outside the table; xs must ascend. For xs 10, 20, 40
// and ys 1.0, 0.8, 0.6 an x of 30 gives 0.8 - 0.2 * 10 / 20 = 0.7.
double CCalculateThreadTension::interpolate(const std::vector<double>& xs, const std::vector<double>& ys, double x)
{
    if (xs.empty() || xs.size() != ys.size()) {
        ZEL_ASSERT(false);
        return 0.0;
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] < x)
            continue;
        if (i == 0)
            return ys[0];
        const double width = xs[i] - xs[i - 1] != 0.0 ? xs[i] - xs[i - 1] : 1.0;
        return ys[i - 1] + (ys[i] - ys[i - 1]) * (x - xs[i - 1]) / width;
    }
    return ys.back();
}

// A start above the end means a range through 0: from 300 to 60, both 330 and 30 are high and 180
// is not.
bool CCalculateThreadTension::isHighAngle(std::int32_t raw) const
{
    if (mGSStartHighAngle <= mGSEndHighAngle)
        return raw >= mGSStartHighAngle && raw <= mGSEndHighAngle;
    return raw >= mGSStartHighAngle || raw <= mGSEndHighAngle;
}

double CCalculateThreadTension::value(const char* name) const
{
    return mCurrent != nullptr ? mCurrent->getConfig().getDouble(name) : 0.0;
}

std::int32_t CCalculateThreadTension::intValue(const char* name) const
{
    return mCurrent != nullptr ? mCurrent->getConfig().getInt(name) : 0;
}

// Returns the angle both turns must exceed for ZZ, then the one up to which a turn still counts as
// GS. Limits belong to the lower class: with Z_MinSL 10 and Z_MidSL 30, length 10 takes the Min
// pair, 30 the Mid pair and 31 the Max pair.
std::array<std::int32_t, 2> CCalculateThreadTension::angleLimits(std::int32_t length) const
{
    if (length <= intValue("Z_MinSL"))
        return { intValue("Z_MinSLMinAngle"), intValue("Z_MinSLMinLowAngle") };
    if (length > intValue("Z_MidSL"))
        return { intValue("Z_MaxSLMinAngle"), intValue("Z_MaxSLMinLowAngle") };
    return { intValue("Z_MidSLMinAngle"), intValue("Z_MidSLMinLowAngle") };
}

// Here, unlike in angleLimits, a length equal to a limit belongs to the upper class: StitchLength2
// itself is already SL2.
std::string CCalculateThreadTension::lengthClass(std::int32_t length) const
{
    if (length < intValue("StitchLength2"))
        return "SL1";
    if (length < intValue("StitchLength3"))
        return "SL2";
    return "SL3";
}

double CCalculateThreadTension::tableValue(const char* kind, std::int32_t length, const std::string& stitchType)
{
    if (stitchType != "GS" && stitchType != "ZZ" && stitchType != "Z") {
        ZEL_ASSERT(false);
        return 0.0;
    }
    // Type, kind and length class form the key, for instance "ZZ_ThreadUsageSL2".
    return value((stitchType + "_" + kind + lengthClass(length)).c_str());
}

double CCalculateThreadTension::getReleaseAngle(std::int32_t length, const std::string& stitchType)
{
    return tableValue("ReleaseAngle", length, stitchType);
}

double CCalculateThreadTension::getThreadUsage(std::int32_t length, const std::string& stitchType)
{
    return tableValue("ThreadUsage", length, stitchType);
}

// Factor by length times the base tension. An active basting layer replaces the table by one fixed
// factor, but the lower limit still applies.
double CCalculateThreadTension::straight(double length, bool high) const
{
    const double base = CDriveSpeedParameters::getInstance().getThreadTension();
    double v = 0.0;
    if (CDriveSpeedParameters::getInstance().isBastingLayerActive()) {
        v = mGSBastingFac * base;
    } else {
        const std::vector<double> xs = { static_cast<double>(intValue("GS_MinSL")),
            static_cast<double>(intValue("GS_MidSL")), static_cast<double>(intValue("GS_MaxSL")) };
        const std::vector<double> ys = high
            ? std::vector<double> { value("GS_MinSLHighFac"), value("GS_MidSLHighFac"), value("GS_MaxSLHighFac") }
            : std::vector<double> { value("GS_MinSLFac"), value("GS_MidSLFac"), value("GS_MaxSLFac") };
        v = interpolate(xs, ys, length) * base;
    }
    // The lower limit is capped by the base, so it never lifts the result above a base that is
    // itself smaller. With base 0.5, GS_OFSMin 0.6 and factor 0.8, the 0.4 is raised to 0.5, not
    // 0.6.
    return std::max(std::min(base, value("GS_OFSMin")), v);
}

double CCalculateThreadTension::zigzag(double length) const
{
    const double base = CDriveSpeedParameters::getInstance().getThreadTension();
    const std::vector<double> xs = { static_cast<double>(intValue("ZZ_MinSL")),
        static_cast<double>(intValue("ZZ_MidSL")), static_cast<double>(intValue("ZZ_MaxSL")) };
    const std::vector<double> ys = { value("ZZ_MinSLFac"), value("ZZ_MidSLFac"), value("ZZ_MaxSLFac") };
    return std::max(std::min(base, value("ZZ_OFSMin")), interpolate(xs, ys, length) * base);
}

double CCalculateThreadTension::reduction(double length, bool high, bool low, const char* which) const
{
    // The flags become part of the table key: "Prev" with both set reads
    // "Z_MinSLPrevLowHighFacReduction", with neither "Z_MinSLPrevReduction".
    const std::string kind = std::string(which) + (low ? "Low" : "") + (high ? "HighFac" : "") + "Reduction";
    const std::vector<double> xs = { static_cast<double>(intValue("Z_MinSL")), static_cast<double>(intValue("Z_MidSL")),
        static_cast<double>(intValue("Z_MaxSL")) };
    const std::vector<double> ys
        = { value(("Z_MinSL" + kind).c_str()), value(("Z_MidSL" + kind).c_str()), value(("Z_MaxSL" + kind).c_str()) };
    return interpolate(xs, ys, length);
}

// Needs the previous item already classified, as its direction and turn are read here. ZZ takes
// two sharp turns in a row: with limits 120 and 40, turns of 150 and 160 give ZZ, a turn of 30
// gives GS, and 150 after 30 gives Z.
void CCalculateThreadTension::classifyStitch(IDriveSpeedItem* previous, IDriveSpeedItem* item)
{
    if (item == nullptr)
        return;
    const SGeometry g = geometry(item->getDeltaX(), item->getDeltaY());
    item->setDirection(g.direction);
    if (previous == nullptr) {
        item->setAuxiliaryValue(0);
        item->setStitchType("GS");
        return;
    }
    const std::int32_t turn = change(g.direction, previous->getDirection());
    item->setAuxiliaryValue(turn);
    const auto [minAngle, minLowAngle] = angleLimits(g.length);
    if (minAngle < previous->getAuxiliaryValue() && minAngle < turn)
        item->setStitchType("ZZ");
    else if (minLowAngle >= turn)
        item->setStitchType("GS");
    else
        item->setStitchType("Z");
}

void CCalculateThreadTension::classifyLastStitch(EMMCmd::TDriveSpeedItems& items)
{
    if (items.empty())
        return;
    classifyStitch(items.size() >= 2 ? items[items.size() - 2] : nullptr, items.back());
}

void CCalculateThreadTension::calculateThreadTension(EMMCmd::TDriveSpeedItems& items)
{
    // Four items are accessed below, so kMinimumItems must not be less than 4.
    if (items.size() < kMinimumItems || mCurrent == nullptr)
        return;
    IDriveSpeedItem& s0 = *items[kS0];
    IDriveSpeedItem& s1 = *items[kS1];
    IDriveSpeedItem& s2 = *items[kS2];
    IDriveSpeedItem& s3 = *items[kS3];
    const SGeometry g3 = geometry(s3.getDeltaX(), s3.getDeltaY());
    // The turn is computed afresh from the deltas of s3, while s2 must already carry its direction
    // and turn. The three branches below use the same conditions as classifyStitch.
    const std::int32_t b3 = change(g3.direction, s2.getDirection());
    const auto [minAngle, minLowAngle] = angleLimits(g3.length);
    const std::int32_t d2 = s2.getAuxiliaryValue();
    const bool high = isHighAngle(g3.raw);
    const double t0 = s0.getReleaseFactor();
    double t1 = s1.getReleaseFactor();
    double t2 = s2.getReleaseFactor();
    double t3 = s3.getReleaseFactor();
    std::int32_t length3 = g3.length;

    if (minAngle < d2 && minAngle < b3) {
        // The range is the divisor of the mean below, so 0 is turned into 1, and stays so in the
        // member.
        if (mZZRange == 0)
            mZZRange = 1;
        std::int32_t sum = 0;
        for (std::size_t i = kS3; i < items.size() && i < kS3 + static_cast<std::size_t>(std::max(mZZRange, 0)); ++i)
            sum += items[i]->getLength();
        // The rounded mean evens out alternating lengths: 20 and 23 with a range of 2 give 22. It
        // also becomes the stored length of s3 at the end.
        length3 = static_cast<std::int32_t>(static_cast<double>(sum) / mZZRange + 0.5);
        const double p = zigzag(length3);
        t3 = p;
        // A Z stitch just before the zigzag takes on its tension, so that there is no step between
        // the two.
        if (s2.getStitchType() == "Z")
            t2 = p;
    } else if (minLowAngle >= b3) {
        std::int32_t longest = 0;
        for (std::size_t i = kS3; i < items.size() && i < kS3 + static_cast<std::size_t>(std::max(mGSRange, 0)); ++i)
            longest = std::max(longest, items[i]->getLength());
        // The longest stitch in the range sets the factor, so a short one ahead of longer ones
        // does not bring its own.
        t3 = straight(longest, high);
    } else {
        bool low = true;
        // Decides between the "Low" and the plain reduction tables. With minAngle 100 and b3 70, a
        // d2 of 20 sums to 90 and stays low; a d2 of 50 gives 120 and does so only if s1 or s2 is
        // a Z stitch.
        const bool keepS2
            = minAngle >= b3 && (minAngle >= b3 + d2 || s2.getStitchType() == "Z" || s1.getStitchType() == "Z");
        if (!keepS2) {
            // The stored length may be a mean written by an earlier zigzag calculation, so the
            // real one is taken from the deltas.
            s2.setLength(vectorLength(s2));
            low = false;
        }
        const double rPrev = reduction(s2.getLength(), high, low, "Prev");
        const double rThis = reduction(g3.length, high, low, "This");
        // Only GS and ZZ are recomputed; a Z stitch keeps the factor it already has, reductions
        // included.
        if (s1.getStitchType() == "GS")
            t1 = straight(s1.getLength(), false);
        else if (s1.getStitchType() == "ZZ")
            t1 = zigzag(s1.getLength());
        t2 = straight(s2.getLength(), high) * rPrev;
        t3 = straight(g3.length, high) * rThis;
        const double floor = value("GS_OFSMin");
        // The reductions come after the limit inside straight and can undercut it, so it is
        // applied once more.
        t2 = std::max(floor, t2);
        t3 = std::max(floor, t3);
        // Spreads a larger step over two stitches: with t0 1.0, t1 1.0 and t2 0.8, t1 becomes 0.9.
        if (mEnablePPrevReduction && std::abs(t2 - t1) > 0.0175)
            t1 = (t2 + t0) / 2;
    }

    // Removes a single outlier between two nearly equal neighbours: 1.0, 0.8, 1.01 becomes 1.0,
    // 1.0, 1.01. Z stitches are left out, as their differing value is intended by the reduction.
    if (mCurrent->getConfig().isSingleFilter() && s2.getStitchType() != "Z" && std::abs(t1 - t3) < 0.02
        && std::abs(t3 - t2) > 0.02)
        t2 = t1;

    // Written back only now, after the branches and the filter have worked on the copies. s0 is
    // only read, so its factor no longer changes here.
    s1.setReleaseFactor(t1);
    s2.setReleaseFactor(t2);
    s3.setReleaseFactor(t3);
    s3.setLength(length3);
    s3.setDirection(g3.direction);
    s3.setAuxiliaryValue(b3);
}

} // namespace EMMStrategiesNG
