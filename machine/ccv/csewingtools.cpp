/*
 * Turns published tool data into needle limits, stored tool parameters and the threadless switch.
 * One handler intersects the plate and foot width ranges, shifts the result by the outer edges of
 * the needle and publishes where needle and needle bar may stand. The loaders answer a new tool
 * name by publishing the parameter set stored under it. The threadless handler weighs tool names,
 * layer mode and cutting tool against the run mode. The range and threadless handlers recompute
 * from the latest parameter values, so it does not matter which of their parameters changed.
 */
#include "machine/ccv/csewingtools.h"

#include "frame/symi/erunmodes.h"
#include "machine/ccvi/ccvitrace.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cparamsetpacker.h"
#include "parameters/pari/crangeedgelist.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"

#include <algorithm>
#include <sstream>

namespace CCV {

namespace {

    constexpr std::int32_t kAdequateSewingTool = 1;
    constexpr std::int32_t kSewing = static_cast<std::int32_t>(SYMI::ERunModes::Sewing);
    constexpr std::int32_t kEmbroidery = static_cast<std::int32_t>(SYMI::ERunModes::Embroidery);
    constexpr std::int32_t kStitchRegulator = static_cast<std::int32_t>(SYMI::ERunModes::StitchRegulator);
    constexpr std::int32_t kNoRunMode = static_cast<std::int32_t>(SYMI::ERunModes::LAST_RUNMODE);

    // The latest value of the parameter; held by the handle, so that no
    // later publication takes it away while it is read.
    struct CLatest {
        // A parameter without a value leaves the pointer null, which the helpers below treat like
        // a value of the wrong type.
        explicit CLatest(std::int32_t id)
            : parameter(PARI::getParameter(id))
            , value(parameter.hasValue() ? parameter->getValue(PARI::LAYER_TEMP) : nullptr)
        {
        }
        // Must stay declared before the pointer: members are initialised in this order, and the
        // pointer is read through this handle.
        PARI::CParameterPtr parameter;
        PARI::CVariant* value;
    };

    bool isText(std::int32_t id)
    {
        const CLatest latest(id);
        return latest.value != nullptr && latest.value->isString();
    }

    bool textIs(std::int32_t id, const char* text)
    {
        const CLatest latest(id);
        return latest.value != nullptr && latest.value->isString() && latest.value->getString() == text;
    }

    // Leaves the output untouched when it returns false. An empty vector still counts as present,
    // so callers must check the size themselves.
    bool rangesOf(std::int32_t id, TRangeList& out)
    {
        const CLatest latest(id);
        if (latest.value == nullptr || !latest.value->isDoubleVector())
            return false;
        out = latest.value->getDoubleVector();
        return true;
    }

} // namespace

// Sweeps over the edges of both lists in ascending order and keeps the stretches where the running
// sum is at least 2. For 0 to 10 and 5 to 20 the sum reaches 2 at 5 and drops to 1 at 10, which
// gives 5, 10. Lists that do not overlap give an empty result.
TRangeList intersectRanges(const TRangeList& a, const TRangeList& b)
{
    const PARI::CRangeEdgeList first(a);
    const PARI::CRangeEdgeList second(b);
    PARI::CRangeEdgeList::TEdges edges = first.getEdges();
    edges.insert(edges.end(), second.getEdges().begin(), second.getEdges().end());
    // Starts before ends at one value: touching intervals meet in a point.
    std::stable_sort(edges.begin(), edges.end(),
        [](const auto& x, const auto& y) { return x.first < y.first || (x.first == y.first && x.second > y.second); });
    TRangeList out;
    std::int32_t sum = 0;
    bool inside = false;
    for (const auto& [value, weight] : edges) {
        sum += weight;
        // The flag makes sure that one stretch yields one start and one end, so the output keeps
        // its pairs.
        if (sum >= 2 && !inside) {
            out.push_back(value);
            inside = true;
        } else if (sum < 2 && inside) {
            out.push_back(value);
            inside = false;
        }
    }
    return out;
}

CCCVSewingToolHandler::CCCVSewingToolHandler()
{
    // None of the ids that this handler publishes is in this list, so its own results do not
    // trigger it again.
    for (const std::int32_t id : { PARI::ZEL_PRESSER_FOOT_WIDTH_RANGE, PARI::ZEL_STITCH_PLATE_WIDTH_RANGE,
             PARI::ZEL_NEEDLE_WIDTH_RANGE, PARI::ZEL_PRESSER_FOOT_WIDTH_BARRIER })
        listenToParameter(id, true);
}

// A null list publishes the parameter with a null variant, meaning no statement at all; an empty
// list publishes a variant without intervals, meaning that nothing is allowed.
void CCCVSewingToolHandler::publishRange(std::int32_t id, const TRangeList* values)
{
    auto* variant = values != nullptr ? new PARI::CVariant(*values) : nullptr;
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(
        PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), variant)));
}

void CCCVSewingToolHandler::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    if (message.getParameter().isNull() || !message.getParameter().hasValue())
        return;
    const bool punch = textIs(PARI::ZEL_NEEDLE_NAME, "PUNCH") || textIs(PARI::ZEL_PRESSER_FOOT_NAME, "PUNCH")
        || textIs(PARI::ZEL_PRESSER_FOOT_NAME, "45") || textIs(PARI::ZEL_STITCH_PLATE_NAME, "PUNCH");
    TRangeList plate;
    TRangeList foot;
    // Without both ranges nothing is published, and the earlier results stand.
    if (!rangesOf(PARI::ZEL_STITCH_PLATE_WIDTH_RANGE, plate) || !rangesOf(PARI::ZEL_PRESSER_FOOT_WIDTH_RANGE, foot))
        return;
    const TRangeList penetration = intersectRanges(plate, foot);
    publishRange(PARI::ZEL_ALLOWED_NEEDLE_PENETRATION_RANGE, &penetration);

    TRangeList needle;
    if (!rangesOf(PARI::ZEL_NEEDLE_WIDTH_RANGE, needle)) {
        // An unknown needle clears the needle-bar range and reports the tools as not fitting; the
        // penetration range published above remains valid, as it does not depend on the needle.
        publishRange(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, nullptr);
        CCVI::CMsgCCVConditionItemStateChanged::Sender::send(kAdequateSewingTool, false, false);
        return;
    }
    TRangeList needleBar;
    // A needle range needs both ends; without them no needle-bar position
    // fits. The range is a published value (a PC may publish it too).
    if (needle.size() < 2) {
        CCVI::getTraceArea().traceText(TCSI::eTraceError,
            "The needle width range has " + std::to_string(needle.size()) + " values, 2 or more expected");
    } else {
        // Only the outermost edges count here: the needle is treated as one block from its first
        // to its last value.
        const double nmin = needle.front();
        const double nmax = needle.back();
        // The bar may move as long as both outer edges stay inside one interval. With a needle
        // from -1 to 1 and an interval from -4.5 to 4.5, g is -3.5 and h is 3.5. An interval
        // narrower than the needle gives g greater than h and is dropped.
        for (std::size_t i = 0; i + 1 < penetration.size(); i += 2) {
            const double g = penetration[i] - nmin;
            const double h = penetration[i + 1] - nmax;
            if (g <= h) {
                needleBar.push_back(punch ? 0.0 : g);
                needleBar.push_back(punch ? 0.0 : h);
            }
        }
        // A needle with several parts may span separate openings, where the block test fails.
        // Needle -3, -2, 2, 3 over penetration -3.5, -1.5, 1.5, 3.5 fits neither interval as a
        // block, yet the intersection equals the needle, so the single position 0 is allowed.
        if (needleBar.empty() && intersectRanges(needle, penetration) == needle)
            needleBar = { 0.0, 0.0 };
    }
    // Sent even when empty, so that an earlier range does not outlive tools that no longer fit.
    publishRange(PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, &needleBar);
    CCVI::CMsgCCVConditionItemStateChanged::Sender::send(kAdequateSewingTool, !needleBar.empty(), false);

    TRangeList barrier;
    if (rangesOf(PARI::ZEL_PRESSER_FOOT_WIDTH_BARRIER, barrier)) {
        std::ostringstream text;
        text << "Needle-bar barrier from the presser foot:";
        for (const double value : barrier)
            text << ' ' << value;
        CCVI::getTraceArea().traceText(TCSI::eTraceInfo, text.str());
        publishRange(PARI::ZEL_NEEDLE_BAR_BARRIER, &barrier);
    } else {
        publishRange(PARI::ZEL_NEEDLE_BAR_BARRIER, nullptr);
    }
}

CCVToolLoader::CCVToolLoader(const char* prefix, std::int32_t nameId, const char* failure)
    : mPrefix(prefix)
    , mNameId(nameId)
    , mFailure(failure)
{
    listenToParameter(nameId, true);
}

// Defined here because the header only forward-declares the packer, and the unique_ptr needs the
// complete type to delete it.
CCVToolLoader::~CCVToolLoader() = default;

void CCVToolLoader::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr& parameter = message.getParameter();
    // The id is checked because the key is built from the value in the message itself, not from a
    // fresh read of the name.
    if (parameter.isNull() || parameter->getId() != mNameId || !parameter.hasValue())
        return;
    PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP);
    if (value == nullptr || !value->isString())
        return;
    // A needle named "PUNCH" gives the key "ZEL_NEEDLE_PUNCH". The new packer replaces the one of
    // the previous tool.
    const std::string key = mPrefix + value->getString();
    mPacker = std::make_unique<PARI::CParamSetPacker>(key);
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    if (persistence != nullptr && persistence->loadObject(*mPacker)) {
        sendAll(mPacker->getParamSet());
        return;
    }
    // Reached without a persistence manager as well as after a failed load; no parameters are sent
    // in either case.
    CCVI::getTraceArea().traceText(TCSI::eTraceError, std::string(mFailure) + key);
}

CCVNeedleLoader::CCVNeedleLoader()
    : CCVToolLoader("ZEL_NEEDLE_", PARI::ZEL_NEEDLE_NAME, "Failed to load Needle-Params: ")
{
}

CCVStitchplateLoader::CCVStitchplateLoader()
    : CCVToolLoader("ZEL_STP_", PARI::ZEL_STITCH_PLATE_NAME, "Failed to load Stitchplate-Params: ")
{
}

CCVThreadlessHandler::CCVThreadlessHandler()
    : mLastRunMode(kNoRunMode)
{
    for (const std::int32_t id :
        { PARI::ZEL_STITCH_PLATE_NAME, PARI::ZEL_NEEDLE_NAME, PARI::EBY_USE_CUTTING_TOOL, PARI::EBY_LAYER_MODE })
        listenToParameter(id, true);
}

// Works on the opposite condition, normal stitching, and negates it at the end. A punch plate or
// needle rules out normal stitching in every run mode; the steps after that apply to embroidery
// alone, and their order matters.
bool CCVThreadlessHandler::isThreadlessRequired(std::int32_t runMode)
{
    bool normal = true;
    if (isText(PARI::ZEL_STITCH_PLATE_NAME))
        normal = !textIs(PARI::ZEL_STITCH_PLATE_NAME, "PUNCH");
    if (normal && isText(PARI::ZEL_NEEDLE_NAME))
        normal = !textIs(PARI::ZEL_NEEDLE_NAME, "PUNCH");
    std::int32_t layerMode = 0;
    const bool hasLayerMode = PARI::getIntParameterValue(PARI::EBY_LAYER_MODE, layerMode);
    // Layer mode 0 overrides the punch tools, but it must be present: a missing layer mode leaves
    // them in force.
    if (!normal && runMode == kEmbroidery && hasLayerMode && layerMode == 0)
        normal = true;
    // Runs after the override, so a cutting tool still wins: punch needle, layer mode 0 and
    // cutting value 1 end as threadless, with cutting value 0 as normal.
    if (normal && runMode == kEmbroidery) {
        std::int32_t cutting = 0;
        if (PARI::getIntParameterValue(PARI::EBY_USE_CUTTING_TOOL, cutting) && cutting >= 1)
            normal = false;
        if (normal && hasLayerMode && ((layerMode >= 1 && layerMode <= 9) || layerMode == 21))
            normal = false;
    }
    return !normal;
}

void CCVThreadlessHandler::onMessage(const PARI::CMsgPARParameterChanged&)
{
    std::int32_t runMode = 0;
    std::int32_t subMode = 0;
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
    sendBool(PARI::ZEL_THREADLESS_STITCHING, isThreadlessRequired(runMode));
}

void CCVThreadlessHandler::onMessage(const MACI::CMsgMACSystemModeChanged& message)
{
    std::int32_t handled = message.mRunMode;
    // Stitch regulator counts as sewing, so switching between the two is no change of mode.
    if (handled == kStitchRegulator)
        handled = kSewing;
    // Other run modes leave the remembered mode alone; returning from one to the same handled mode
    // counts as a repeat.
    if (handled != kSewing && handled != kEmbroidery)
        return;
    const bool required = isThreadlessRequired(message.mRunMode);
    // A new mode can only switch threadless off, and a repeated mode can only switch it on. The
    // other two combinations send nothing. The first handled message counts as a new mode, since
    // the start value is neither sewing nor embroidery.
    if (mLastRunMode != handled && !required)
        sendBool(PARI::ZEL_THREADLESS_STITCHING, false);
    else if (mLastRunMode == handled && required)
        sendBool(PARI::ZEL_THREADLESS_STITCHING, true);
    mLastRunMode = handled;
}

} // namespace CCV
