#pragma once

#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramid.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace USPI {
class IUniversalSewingProcessor;
}

namespace SWC {

// Free functions of the sewing controller with a little shared state: the
// processor facade that every part of the controller reaches the processor
// through, the last fabric-feed values, the fitting of parameters to an
// axis resolution and the texts of comma-separated name lists. All of it is
// used on the controller's thread only.
class CSWCHelper {
public:
    CSWCHelper() = delete;

    // Null until the controller links the processor.
    static USPI::IUniversalSewingProcessor* getProcessor();
    static void setProcessor(USPI::IUniversalSewingProcessor* processor);

    // The processor's current position, -1 for none (and without a facade).
    static void getCurrentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action);
    static void getCurrentPatternAndSegment(std::int32_t& pattern, std::int32_t& segment);
    static std::int32_t getCurrentPatternIndex();
    static std::int32_t getCurrentSegmentIndex();
    static std::int32_t getCurrentActionIndex();
    // Hands a restart position to the processor; nothing without a facade.
    static void startProcessorAt(std::int32_t pattern, std::int32_t segment, std::int32_t action, bool flag);
    // The processor's text of the current position; empty without a facade.
    static void getCombinationInfo(std::string& text);
    // Without a facade: false.
    static bool currentPatternHasLengthControl();
    static bool hasCurrentAction();

    // The static limits (as the dynamic ones) and every layer value moved
    // to the nearest multiple of the resolution; a resolution that is not
    // positive is a fault of the caller.
    static void fitToResolution(PARI::CParameterPtr& parameter, double resolution);
    static void fitToStepCount(PARI::CParameterPtr& parameter, std::int32_t steps);

    // Publishes |(maxMm - minMm) / (maxSteps - minSteps)| as the parameter
    // (value, minimum and maximum); equal step limits count as -1, 1.
    static void setResolutionOfAxis(
        float minMm, float maxMm, std::int32_t minSteps, std::int32_t maxSteps, PARI::PARAM_ID id);
    // The resolution setResolutionOfAxis publishes.
    static double getResolutionOfAxis(
        float minMm, float maxMm, std::int32_t minSteps, std::int32_t maxSteps, PARI::PARAM_ID id);

    // Range parameters of the machine for the processor (value 0).
    static void setMachineRangeFfx(float minimum, float maximum);
    static void setMachineRangeX(float minimum, float maximum);
    static void setMachineRangeY(float minimum, float maximum);
    static void setMaxStepX(float minimum, float maximum);
    static void setMaxStepY(float minimum, float maximum);
    static void setMinStepX(float minimum, float maximum);
    static void setMinStepY(float minimum, float maximum);

    static std::int32_t roundHalfAwayFromZero(double value);
    // value rounded to a multiple of step, halves away from zero.
    static double roundTo(double value, double step);
    static double getHypotenuse(double x, double y);
    // An angle above 360 degrees less 360 until it is no more above it, at
    // once for any size (360 stays 360; infinity gives not a number).
    static double reduceTo360(double degrees);

    static double getLastFabricFeedX();
    static void setLastFabricFeedX(double mm);
    static double getLastFabricFeedY();
    static void setLastFabricFeedY(double mm);
    // The stitch length the command getter worked out for the last trigger.
    static double getLastTriggerLength();
    static void setLastTriggerLength(double mm);

    // The processor's pattern length and length step; it answers for its
    // current position, which is what the callers pass. The caller presets
    // the value; false (value untouched) without an answer.
    static bool getPatternLengthAt(std::int32_t pattern, std::int32_t segment, std::int32_t action, double& length);
    static bool getLengthStepAt(std::int32_t pattern, std::int32_t segment, std::int32_t action, double& step);
    static bool isCurrentPositionMarked();

    // The current parameter moved by the increment within its range; none
    // when the two are of different ids.
    static void applyIncrement(
        PARI::CParameterPtr& out, const PARI::CParameterPtr& current, const PARI::CParameterPtr& increment);

    // The processor's control link of the combination: false without a
    // facade or a value.
    static bool getControlLinkRange(double& minimum, double& maximum, PARI::PARAM_ID id);
    static bool getMachineRangeX(double& minimum, double& maximum);
    // The pressure in force (0.5 without one); the handle takes the
    // parameter it came from.
    static float getEffectivePresserFootPressure(PARI::CParameterPtr& parameter);
    // The largest value of the parameter over the patterns of the
    // combination (-1.0 when none contributes), as its Default.
    static void getCombinationMaximum(PARI::CParameterPtr& parameter);
    // The scale range of an axis over the combination (0..1000 when no
    // pattern contributes); a pattern of fixed scale decides alone.
    static void getCombinationScaleRange(PARI::CParameterPtr& parameter);

    // Tests on the latest published parameters and the current pattern.
    static bool isScalingRestrictionIgnored();
    static bool isNonFamilyPresserFoot();
    static bool isLmsPresserFootPossible();
    static bool isStraightStitchPattern();

    // Name lists: entries separated by ",".
    // Whether the needle occurs in the text (case matters); an empty needle
    // is always found.
    static bool containsText(const std::string& needle, const std::string& text);
    // Appends text[position, next separator) to entry; returns the
    // separator's position or the text's length.
    static std::size_t nextListEntry(std::size_t position, char separator, const std::string& text, std::string& entry);
    static void keepEntriesContaining(const std::string& needle, const std::string& list, std::string& out);
    // False (and the list's last entry) when no entry is left.
    static bool removeEntriesContaining(const std::string& needle, const std::string& list, std::string& out);
    // The entries of the list, blanks trimmed, that the filter holds.
    static void intersectLists(const std::string& list, const std::string& filter, std::string& out);
    static void intersectParameterList(
        std::string& out, const PARI::CParameterPtr& parameter, const std::string& filter);
    static void intersectParameterListOrDefault(std::string& out, const PARI::CParameterPtr& parameter,
        const std::string& filter, const std::string& singleDefault, const std::string& combinationDefault,
        bool combinationMode);
};

} // namespace SWC
