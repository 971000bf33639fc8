#include "usp/usp/ccommandcreator.h"

#include "frame/ossi/ossiassert.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/icompiledlevel.h"
#include "usp/usp/ielementposition.h"
#include "usp/usp/usptrace.h"

#include <algorithm>
#include <cmath>

namespace USP {

namespace {

constexpr double kNoRangeMin = -10000.0;
constexpr double kNoRangeMax = 10000.0;

bool valueOf(const PARI::CParameterPtr& parameter, double& out)
{
    if (!parameter)
        return false;
    PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
    if (value == nullptr || value->getType() == 0)
        return false;
    out = value->getDouble();
    return true;
}

bool isTrue(const PARI::CParameterPtr& parameter)
{
    double value = 0.0;
    return valueOf(parameter, value) && value != 0.0;
}

double round3(double value) { return std::round(value * 1000.0) / 1000.0; }

} // namespace

CCommandCreator::CCommandCreator(bool combinationMode) : m_combinationMode(combinationMode)
{
    reset(combinationMode);
}

CCommandCreator::CCommandCreator(const CCommandCreator& other) { *this = other; }

CCommandCreator& CCommandCreator::operator=(const CCommandCreator& other)
{
    if (this == &other)
        return *this;
    const RcCommandList* oldList = m_securingData.get();
    // Every member; the securing iterator is re-based when the list is the
    // same one, which it always is within one processor.
    m_patternStartX = other.m_patternStartX;
    m_orientationAngle = other.m_orientationAngle;
    m_concatenationFFX = other.m_concatenationFFX;
    m_concatenationFFY = other.m_concatenationFFY;
    m_targetFFX = other.m_targetFFX;
    m_targetFFY = other.m_targetFFY;
    m_concatenationDone = other.m_concatenationDone;
    m_concatenationCommand = other.m_concatenationCommand;
    m_concatenationStarted = other.m_concatenationStarted;
    m_concatenationInProgress = other.m_concatenationInProgress;
    m_finalizeStart = other.m_finalizeStart;
    m_openStart = other.m_openStart;
    m_currentX = other.m_currentX;
    m_accumulatedFFY = other.m_accumulatedFFY;
    m_accumulatedY = other.m_accumulatedY;
    m_stepLimit = other.m_stepLimit;
    m_stepCount = other.m_stepCount;
    m_mode = other.m_mode;
    m_skipAsMove = other.m_skipAsMove;
    m_combinationMode = other.m_combinationMode;
    m_resetXAtStartSkip = other.m_resetXAtStartSkip;
    m_segmentCount = other.m_segmentCount;
    m_segmentIndex = other.m_segmentIndex;
    m_processor = other.m_processor;
    m_smsc = other.m_smsc;
    m_scale = other.m_scale;
    m_patternMinX = other.m_patternMinX;
    m_patternMaxX = other.m_patternMaxX;
    m_ffxRangeMin = other.m_ffxRangeMin;
    m_ffxRangeMax = other.m_ffxRangeMax;
    m_element = other.m_element;
    m_position = other.m_position;
    m_lastCommand = other.m_lastCommand;
    m_pattern = other.m_pattern;
    m_segment = other.m_segment;
    m_securingData = other.m_securingData;
    m_pendingTrigger = other.m_pendingTrigger;
    m_geometry = other.m_geometry;
    m_skipCounting = other.m_skipCounting;
    (void)oldList;
    return *this;
}

void CCommandCreator::reset(bool combinationMode)
{
    m_currentX = 0.0;
    m_stepLimit = 1;
    m_stepCount = 0;
    m_combinationMode = combinationMode;
    m_skipAsMove = false;
    m_accumulatedFFY = 0.0;
    m_accumulatedY = 0.0;
    m_scale = 1.0;
    m_patternMinX = -10.0;
    m_patternMaxX = 10.0;
    clearConcatenation();
    clearSecuring();
    m_segmentIndex = -1;
    m_segmentCount = 0;
    m_element = nullptr;
    m_pattern = nullptr;
    m_segment = nullptr;
    m_position = nullptr;
    m_lastCommand = RcCommandPtr();
    m_geometry = CPatternGeometry();
    m_skipCounting = CSkipCounting();
}

void CCommandCreator::setProcessor(CProcessor* processor)
{
    ZEL_ASSERT(processor != nullptr);
    m_processor = processor;
}

void CCommandCreator::setSecuringList(const std::shared_ptr<RcCommandList>& list)
{
    m_securingData = list;
    clearSecuring();
}

void CCommandCreator::clearSecuring()
{
    m_smsc.active = false;
    m_smsc.pendingAtStart = 0;
    m_smsc.pendingAtEnd = 0;
    m_smsc.startedInCombinationMode = true;
    m_smsc.baseX = 0.0;
    m_smsc.trigger = RcCommandPtr();
    if (m_securingData)
        m_smsc.at = m_securingData->begin();
}

void CCommandCreator::clearConcatenation()
{
    m_concatenationFFX = m_concatenationFFY = 0.0;
    m_targetFFX = m_targetFFY = 0.0;
    m_concatenationDone = false;
    m_concatenationCommand = RcCommandPtr();
    m_concatenationStarted = false;
    m_concatenationInProgress = false;
    m_finalizeStart = false;
    m_openStart = false;
}

void CCommandCreator::clearResumeState()
{
    clearConcatenation();
    clearSecuring();
}

void CCommandCreator::setSecuringData(const RcCommandList& list)
{
    if (!m_securingData)
        m_securingData = std::make_shared<RcCommandList>();
    *m_securingData = list;
    clearSecuring();
}

void CCommandCreator::setDefaultSecuringData()
{
    double minX = kNoRangeMin, maxX = kNoRangeMax;
    getRange(minX, maxX);
    RcCommandList list;
    for (double ffy : {0.125, -0.25, 0.25, -0.25, 0.125}) {
        RcCommandPtr command = CCommand::create(eSew, 0.0, 0.0, ffy, minX, maxX, 0.0);
        if (command)
            list.push_back(command);
    }
    if (!m_securingData)
        m_securingData = std::make_shared<RcCommandList>();
    *m_securingData = list;
    clearSecuring();
}

RcCommandList CCommandCreator::getSecuringData() const
{
    return m_securingData ? RcCommandList(*m_securingData) : RcCommandList();
}

void CCommandCreator::setPatternXRange(double lowest, double highest)
{
    m_patternMinX = lowest;
    m_patternMaxX = highest;
}

void CCommandCreator::setCurrentX(double x) { m_currentX = std::clamp(x, m_patternMinX, m_patternMaxX); }

double CCommandCreator::clampX(double x) const { return std::clamp(x, -kCurrentXLimit, kCurrentXLimit); }

double CCommandCreator::getCurrentX()
{
    m_currentX = clampX(m_currentX);
    return m_currentX;
}

void CCommandCreator::setPatternStartX(double x)
{
    m_patternStartX = x;
    if (ICompiledLevel* level = levelOf(m_pattern))
        level->setPatternStartX(x);
}

void CCommandCreator::setFirstLastAbsoluteX(double first, double last)
{
    if (m_pattern == nullptr)
        return;
    m_pattern->setFirstAbsoluteX(static_cast<float>(first));
    m_pattern->setLastAbsoluteX(static_cast<float>(last));
}

bool CCommandCreator::isFirstActionOfSegment(const AElement* element)
{
    return element != nullptr && element->getType() == 4 && indexInParent(element) == 1;
}

void CCommandCreator::setConcatenationCommand(const RcCommandPtr& command)
{
    if (!command)
        return;
    setPatternStartX(command->getMyX());
    m_concatenationCommand = command;
}

void CCommandCreator::setFabricFeedXRange(double minX, double maxX)
{
    m_ffxRangeMin = minX;
    m_ffxRangeMax = maxX;
}

bool CCommandCreator::canMakeCommand() const
{
    return m_element != nullptr && (m_stepCount < m_stepLimit || m_smsc.active || m_concatenationInProgress);
}

bool CCommandCreator::patternHasType(const AElement* pattern, std::int32_t type) const
{
    double kind = 0.0;
    return pattern != nullptr && valueOf(pattern->getProperty(PARI::SEW_PATTERN_TYPE), kind) &&
           static_cast<std::int32_t>(kind) == type;
}

bool CCommandCreator::isCurrentPatternType44(std::int32_t index) const
{
    const AElement* pattern = m_pattern;
    if (index >= 0 && m_pattern != nullptr && m_pattern->getParent() != nullptr)
        pattern = childOf(m_pattern->getParent(), index);
    return patternHasType(pattern, 44);
}

bool CCommandCreator::isAtFirstSegment() const
{
    if (m_pattern != nullptr && m_pattern->getProperty(PARI::SEW_PATTERN_SIBLING_INDEX))
        return true;
    const bool mirrored = m_pattern != nullptr && mirroredVertically(m_pattern, true);
    return mirrored ? m_segmentIndex == m_segmentCount - 1 : m_segmentIndex == 0;
}

bool CCommandCreator::isAtLastSegment() const
{
    if (m_segment != nullptr && m_segment->needsRepeat())
        return false;
    if (m_pattern != nullptr && m_pattern->getProperty(PARI::SEW_PATTERN_SIBLING_INDEX))
        return true;
    const bool mirrored = m_pattern != nullptr && mirroredVertically(m_pattern, true);
    return mirrored ? m_segmentIndex == 0 : m_segmentIndex == m_segmentCount - 1;
}

void CCommandCreator::getRange(double& minX, double& maxX) const
{
    minX = kNoRangeMin;
    maxX = kNoRangeMax;
    if (m_processor != nullptr)
        m_processor->getOperandRange(PARI::SEW_MACHINE_RANGE_X, minX, maxX);
}

bool CCommandCreator::insertSecuring() const
{
    return m_processor != nullptr && isTrue(m_processor->getControlInputParameter(PARI::SEW_INSERT_SECURING_STITCHES));
}

double CCommandCreator::processorOrientationAngle() const
{
    double angle = 0.0, value = 0.0;
    if (m_processor != nullptr) {
        if (m_processor->getOperandValue(PARI::SEW_PATTERN_ORIENTATION_ANGLE, value))
            angle += value;
        if (m_processor->getOperandValue(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, value))
            angle += value;
    }
    while (angle > 360.0)
        angle -= 360.0;
    return angle;
}

void CCommandCreator::setElement(AElement* element, IElementPosition* position)
{
    m_position = position;
    if (element == nullptr || element == m_element)
        return;
    const std::int32_t type = element->getType();
    if (type == 3 && m_pattern == nullptr && element->getParent() != nullptr)
        setElement(element->getParent(), position);
    m_element = element;
    if (type == 2) {
        m_pattern = element;
        m_segmentCount = element->getChildCount();
        m_segmentIndex = -1;
    } else if (type == 3) {
        m_segment = element;
        m_segmentIndex = indexInParent(element);
    }
    if (type == 4) {
        m_skipAsMove = isTrue(element->findProperty(PARI::SEW_ACTION_SKIP));
        double target = 0.0;
        if (valueOf(element->getProperty(PARI::SEW_SKIP_STITCHES_COUNT), target) && target != 0.0) {
            const auto wanted = static_cast<std::int32_t>(target);
            if (!m_skipCounting.on || m_skipCounting.target != wanted)
                m_skipCounting = CSkipCounting{true, wanted, 0};
        } else {
            m_skipCounting.on = false;
        }
    } else if (type == 2) {
        clearConcatenation();
        const PARI::CParameterPtr finalize = element->getProperty(PARI::SEW_FINALIZE_PATTERN);
        if (!finalize || isTrue(finalize))
            m_finalizeStart = true;
        else
            m_openStart = true;
        clearSecuring();
        if (!m_combinationMode) {
            if (insertSecuring())
                m_smsc.pendingAtStart = 1;
        } else if (!patternHasType(element, 44)) {
            const AElement* combination = element->getParent();
            const std::int32_t index = indexInParent(element);
            auto kindAt = [&](std::int32_t i) {
                return combination != nullptr && patternHasType(childOf(combination, i), 31);
            };
            if (kindAt(index - 1) || kindAt(index - 2))
                m_smsc.pendingAtStart = 1;
            if (kindAt(index + 1) || kindAt(index + 2))
                m_smsc.pendingAtEnd = 1;
        }
        m_geometry.ascender = element->getAscender();
        m_geometry.descender = element->getDescender();
        m_geometry.patternHeight = m_geometry.ascender + m_geometry.descender;
        const PARI::CParameterPtr shifted = element->getProperty(PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE);
        m_geometry.shiftedBaseline = static_cast<bool>(shifted);
        m_geometry.shiftedBaselineOn = isTrue(shifted);
        m_geometry.lastTaperingX = 0.0;
        placePattern();
    } else if (type == 1) {
        double baseline = 0.0;
        m_geometry.baselinePosition =
            valueOf(element->getProperty(PARI::SEW_BASELINE_POSITION), baseline) ? baseline : 0.0;
    } else if (type == 3) {
        if (levelOf(element) != nullptr && levelOf(element)->hasReferencedExtent())
            placeReferencedSegment();
        m_geometry.lastTaperingX = m_currentX;
    }
}

namespace {

// A segment's value: its control link, else its own property.
bool segmentValue(const AElement* segment, PARI::PARAM_ID id, double& out)
{
    if (segment == nullptr)
        return false;
    if (RcOperandPtr link = segment->getControlLink(id)) {
        if (link->getValue(out))
            return true;
    }
    return valueOf(segment->getProperty(id), out);
}

double operandValue(const RcOperandPtr& operand)
{
    double value = 0.0;
    return operand && operand->getValue(value) ? value : 0.0;
}

} // namespace

// The chosen rule for a referenced extent: the translator moves the segment
// by its value times the referenced X extent from the referenced X offset.
void CCommandCreator::placeReferencedSegment()
{
    if (m_segment == nullptr)
        return;
    const double offset = operandValue(m_segment->getRefOffX());
    const double extent = operandValue(m_segment->getRefExtX());
    const double t = operandValue(m_segment->getTranslatorX());
    m_currentX = clampX(round3(offset + t * extent));
}

// The chosen tapering geometry: a wedge whose half-width is the remaining
// length times the tangent of the tapering angle, ending on the centre line
// at the segment's end (a positive angle) or starting there at its start (a
// negative one). X is held inside the wedge and rounded to 0.01.
bool CCommandCreator::applyTapering(CCommand& command, double segmentLength, double accumulatedLength,
                                    double extentY)
{
    double angle = 0.0, centre = 0.0;
    segmentValue(m_segment, PARI::SEW_SEGMENT_TAPERING_ANGLE, angle);
    segmentValue(m_segment, PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION, centre);
    if (std::fabs(angle) < 0.1)
        return false;
    const double length = std::max(segmentLength > 0.0 ? segmentLength : extentY, 0.001);
    const double done = std::max(accumulatedLength, 0.001);
    const double remaining = std::max(angle > 0.0 ? length - done : done, 0.001);
    const double pi = std::acos(-1.0);
    const double halfWidth = remaining * std::tan(std::min(std::fabs(angle), 89.9) * pi / 180.0);
    const double x = std::round((centre + std::clamp(command.getMyX() - centre, -halfWidth, halfWidth)) * 100.0) / 100.0;
    command.setMyX(x);
    command.setMyY(x - m_geometry.lastTaperingX);
    m_geometry.lastTaperingX = x;
    return true;
}

void CCommandCreator::taperCommand(CCommand& command)
{
    if (m_mode == 1 || m_pattern == nullptr || !isTrue(m_pattern->findProperty(PARI::SEW_TAPERING_IS_ACTIVE)))
        return;
    double length = 0.0, accumulated = m_accumulatedFFY, extent = 0.0;
    segmentValue(m_segment, PARI::SEW_SEGMENT_LENGTH, length);
    segmentValue(m_segment, PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, accumulated);
    if (m_segment != nullptr)
        m_segment->getScaledExtendY(extent, 0.01);
    applyTapering(command, length, accumulated, extent);
}

double CCommandCreator::placementLowerBound() const
{
    if (!m_geometry.shiftedBaselineOn)
        return m_patternMinX;
    // The baseline sits at its position above the range's lower bound; the
    // part of the pattern below its baseline hangs under it.
    const double below = m_geometry.patternHeight - m_geometry.ascender;
    return m_patternMinX + std::max(0.0, m_geometry.baselinePosition - below);
}

// The chosen placement rule: the pattern's width (its X extremes, or its
// SEW_PATTERN_EXTREMA_X centred) times the scale sits in the pattern X range
// at (t + 1) times half the free room from the lower bound, or for a
// negative scale from the upper bound, t being the translator's value; a
// pattern wider than the range is scaled down to fit. The pattern's first
// and last absolute X are its placed start and its start plus its width.
void CCommandCreator::placePattern()
{
    if (m_pattern == nullptr)
        return;
    double minX = 0.0, maxX = 0.0;
    const ICompiledLevel* level = levelOf(m_pattern);
    if (level == nullptr || !level->getExtremaX(minX, maxX))
        return;
    double extrema = 0.0;
    if (valueOf(m_pattern->getProperty(PARI::SEW_PATTERN_EXTREMA_X), extrema) && extrema > 0.0 &&
        std::fabs(extrema - (maxX - minX)) > 1e-13) {
        minX = -extrema / 2.0;
        maxX = extrema / 2.0;
    }
    double scale = 1.0;
    if (RcOperandPtr scaler = m_pattern->getScalerX())
        scaler->getValue(scale);
    double t = 0.0;
    if (RcOperandPtr translator = m_pattern->getTranslatorX())
        translator->getValue(t);
    const double lower = placementLowerBound();
    const double range = std::max(0.0, m_patternMaxX - lower);
    const double width = maxX - minX;
    double scaled = std::fabs(width * scale);
    if (scaled > range && width > 0.0) {
        scale = (scale < 0 ? -1.0 : 1.0) * range / width;
        scaled = range;
    }
    double room = std::max(0.0, range - scaled);
    if (room < 0.1)
        room = 0.0;
    const double shift = (t + 1.0) * room / 2.0;
    const double start = round3(scale < 0.0 ? m_patternMaxX - shift - minX * scale : lower + shift - minX * scale);
    m_currentX = clampX(start);
    if (m_combinationMode)
        setFirstLastAbsoluteX(m_currentX, clampX(start + scaled));
}

RcCommandPtr CCommandCreator::makeCommand()
{
    std::int32_t type = 0;
    AElement* element = m_element;
    if (element != nullptr) {
        switch (element->getType()) {
        case 1: type = eCombinationOrigin; break;
        case 2: type = ePatternOrigin; break;
        case 3: type = eSegmentOrigin; break;
        case 4: {
            const std::int32_t index = indexInParent(element);
            const std::int32_t count = element->getParent() != nullptr ? element->getParent()->getChildCount() : 1;
            type = index == 0 ? eStartSkip : (index == count - 1 ? eStopSkip : eSew);
            break;
        }
        default: break;
        }
    }
    const bool action = element != nullptr && element->getType() == 4;
    double dx = stepXOf(element);
    double ffy = stepYOf(element);
    const double ffx = stepFFXOf(element);
    AElement* scaleOwner = m_combinationMode ? m_pattern : m_segment;
    RcOperandPtr scalerX = scaleOwner != nullptr ? scaleOwner->getScalerX() : RcOperandPtr();
    RcOperandPtr scalerY = scaleOwner != nullptr ? scaleOwner->getScalerY() : RcOperandPtr();
    double scaleY = 1.0;
    if (scalerY && scalerY->getValue(scaleY))
        ffy *= scaleY;
    if (action && m_segment != nullptr && isTrue(element->getProperty(PARI::SEW_ACTION_ALLOW_ADJUST_Y))) {
        double filled = ffy;
        if (m_segment->needsFillGapY(filled, m_mode == 1))
            ffy = filled;
    }
    double scaleX = 1.0;
    const bool hasScaleX = scalerX && scalerX->getValue(scaleX);
    if (hasScaleX)
        m_scale = scaleX;
    m_currentX = clampX(m_currentX);
    double y = 0.0;
    if (type == eStopSkip) {
        // The stop skip's step takes the needle back; the next pass starts
        // its sum afresh.
        y = -m_accumulatedY;
        m_accumulatedY = 0.0;
        m_currentX = m_patternMinX > 0 ? m_patternMinX : (m_patternMaxX < 0 ? m_patternMaxX : 0.0);
        m_currentX = clampX(m_currentX);
    } else if (type == eStartSkip && m_resetXAtStartSkip) {
        m_currentX = clampX(m_patternMinX > 0 ? m_patternMinX : (m_patternMaxX < 0 ? m_patternMaxX : 0.0));
    } else {
        const double newX = clampX(m_currentX + dx * (hasScaleX ? scaleX : 1.0));
        y = newX - m_currentX;
        m_currentX = newX;
        m_accumulatedY += y;
    }
    double minX = kNoRangeMin, maxX = kNoRangeMax;
    getRange(minX, maxX);
    RcCommandPtr command = CCommand::create(type, m_currentX, y, ffy, minX, maxX, ffx);
    if (!command)
        return command;
    m_accumulatedFFY += command->getMyFFY();
    if (action && m_segment != nullptr && isTrue(m_segment->getProperty(PARI::SEW_HIDDEN_SEGMENT)))
        command->setHiddenSegment(true);
    if (action)
        taperCommand(*command);
    // The fabric feed X follows the scale unless the sewable range is narrow.
    bool narrow = false;
    if (m_processor != nullptr) {
        PARI::CParameterPtr sewable = m_processor->getStateOutputParameter(PARI::SEW_RANGE_SEWABLE);
        if (sewable && sewable->getMinValue() != nullptr && sewable->getMaxValue() != nullptr)
            narrow = sewable->getMaxValue()->getDouble() - sewable->getMinValue()->getDouble() < 1.08;
    }
    if (!narrow && hasScaleX) {
        double scaledFFX = ffx * scaleX;
        const double range = m_patternMaxX - m_patternMinX;
        if (m_geometry.shiftedBaseline && !m_geometry.shiftedBaselineOn && m_geometry.baselinePosition > 0.0 &&
            range > 0.0)
            scaledFFX *= (range - m_geometry.baselinePosition) / range;
        command->setMyFFX(scaledFFX);
    }
    if (m_pattern != nullptr) {
        double d = 0.0, total = 0.0;
        if (valueOf(m_pattern->findProperty(PARI::SEW_DISTORTION_X), d))
            total += d;
        AElement* combination = m_pattern->getParent();
        if (combination != nullptr && valueOf(combination->getProperty(PARI::SEW_COMBINATION_DISTORTION_X), d))
            total += d;
        command->setDistortionX(static_cast<float>(total));
        total = 0.0;
        if (valueOf(m_pattern->findProperty(PARI::SEW_DISTORTION_Y), d))
            total += d;
        if (combination != nullptr && valueOf(combination->getProperty(PARI::SEW_COMBINATION_DISTORTION_Y), d))
            total += d;
        command->setDistortionY(static_cast<float>(total));
    }
    if (action) {
        command->setElementIndex(indexInParent(element));
        for (PARI::PARAM_ID id : {PARI::SEW_ACTION_FORCE_STITCH_IN_STITCH, PARI::SEW_ACTION_CONSIDER_SKIP_STITCHES_COUNT,
                                  PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC}) {
            if (PARI::CParameterPtr p = element->getProperty(id))
                command->addParameter(p);
        }
        if (element->getProperty(PARI::SEW_ACTION_SKIP_FOR_STEP_STITCH_CHARACTERISTIC)) {
            if (std::fabs(m_scale) < 0.01) {
                command->setZeroStitch(true);
                command->setMyX(0.0);
                command->setBalanceX(0.0f);
                command->setBalanceY(0.0f);
                command->setDistortionX(0.0f);
                command->setDistortionY(0.0f);
                command->setMyFFX(0.0);
                command->setMyFFY(0.0);
            } else {
                command->setZeroStitch(false);
            }
        }
        m_lastCommand = command;
    }
    return command;
}

RcCommandPtr CCommandCreator::emergencyOr(const RcCommandPtr& command, const RcCommandPtr& emergency)
{
    if (command)
        return command;
    if (!emergency) {
        traceText(TCSI::eTraceError, "CCommandCreator::getNext() pCommandForEmergencyOnly.isNull() !!!!");
        ZEL_ASSERT(false);
        return RcCommandPtr();
    }
    traceText(TCSI::eTraceWarning, "CCommandCreator::getNext()  pCommandForEmergencyOnly used instead of pC");
    return emergency;
}

void CCommandCreator::startSecuring(const RcCommandPtr& trigger, double baseX, bool silent,
                                    bool updatingFadeAndBreak)
{
    m_smsc.active = true;
    if (!silent && !updatingFadeAndBreak && m_processor != nullptr)
        m_processor->saveIterator();
    m_smsc.trigger = trigger ? trigger->clone() : RcCommandPtr();
    if (m_securingData)
        m_smsc.at = m_securingData->begin();
    m_smsc.baseX = baseX;
}

RcCommandPtr CCommandCreator::nextSecuringCommand(bool silent, bool updatingFadeAndBreak,
                                                  const RcCommandPtr& emergency)
{
    if (!m_securingData || m_smsc.at == m_securingData->end()) {
        traceText(TCSI::eTraceError, "CCommandCreator::getNextSecuringCommand()  mySMSC.iter == mySecuringData.end()");
        return RcCommandPtr();
    }
    const CCommand& source = **m_smsc.at;
    double minX = kNoRangeMin, maxX = kNoRangeMax;
    getRange(minX, maxX);
    RcCommandPtr command = CCommand::create(source.getType(), m_smsc.baseX + source.getMyX(), source.getMyY(),
                                            source.getMyFFY(), minX, maxX, 0.0);
    if (command)
        command->setSecuringStitch(true);
    ++m_smsc.at;
    if (m_smsc.at != m_securingData->end())
        return command;
    // The run has ended.
    if (m_smsc.pendingAtStart > 0) {
        --m_smsc.pendingAtStart;
        if (m_smsc.pendingAtStart > 0) {
            m_smsc.at = m_securingData->begin();
            return command;
        }
    } else if (m_smsc.pendingAtEnd > 0) {
        --m_smsc.pendingAtEnd;
        if (m_smsc.pendingAtEnd > 0) {
            m_smsc.at = m_securingData->begin();
            return command;
        }
        if ((!m_combinationMode || m_smsc.startedInCombinationMode) && m_smsc.trigger)
            m_smsc.trigger->setBreakMode(m_securingData->empty() ? 1 : m_securingData->back()->getBreakMode());
    }
    double chain = 0.0;
    const bool chainActive =
        m_pattern != nullptr && valueOf(m_pattern->findProperty(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE), chain) &&
        chain != 0.0;
    if (!chainActive && m_mode != 1 && !silent && m_pattern != nullptr)
        if (ICompiledLevel* level = levelOf(m_pattern))
            level->endSecuringRun();
    (void)updatingFadeAndBreak;
    (void)emergency;
    // The triggering command follows the last securing command.
    m_smsc.active = false;
    m_pendingTrigger = m_smsc.trigger;
    m_smsc.trigger = RcCommandPtr();
    return command;
}

void CCommandCreator::openConcatenation(const RcCommandPtr& command, bool finalize, bool silent)
{
    m_concatenationStarted = true;
    m_concatenationInProgress = true;
    if (finalize) {
        m_targetFFX = command->getMyFFX();
        m_targetFFY = command->getMyFFY();
        m_concatenationFFX = m_concatenationFFY = 0.0;
    } else {
        m_concatenationFFX = command->getMyFFX();
        m_concatenationFFY = command->getMyFFY();
        m_targetFFX = m_targetFFY = 0.0;
        m_patternStartX = m_currentX;
        if (!silent && m_processor != nullptr)
            m_processor->saveIterator();
    }
    const bool wasStopSkip = command->getType() == eStopSkip;
    command->setType(eSew);
    command->setConstructorFlag(true);
    command->setMyX(m_patternStartX);
    command->setMyY(finalize ? m_patternStartX - m_currentX : 0.0);
    command->setMyFFX(m_targetFFX);
    command->setMyFFY(m_targetFFY);
    if (wasStopSkip)
        command->setElementIndex(-2);
    command->setType44(isCurrentPatternType44(-1));
    m_orientationAngle = processorOrientationAngle();
    command->setMyOrientationAngle(m_orientationAngle);
    m_concatenationCommand = command->clone();
}

RcCommandPtr CCommandCreator::produceConcatenation(bool silent, bool updatingFadeAndBreak,
                                                   const RcCommandPtr& emergency)
{
    m_finalizeStart = m_openStart = false;
    m_concatenationInProgress = false;
    m_concatenationStarted = false;
    m_concatenationDone = true;
    double minX = kNoRangeMin, maxX = kNoRangeMax;
    getRange(minX, maxX);
    RcCommandPtr command =
        CCommand::create(eStopSkip, 0.0, -m_patternStartX, m_concatenationFFY, minX, maxX, m_concatenationFFX);
    if (m_pattern != nullptr)
        setFirstLastAbsoluteX(m_patternStartX, m_patternStartX);
    if (!command) {
        traceText(TCSI::eTraceError, "CCommandCreator::getNext()  pC.isNull on else path of -- trigger Securing "
                                     "stitch in combi mode before stopSkip");
        return emergencyOr(command, emergency);
    }
    command->setConstructorFlag(true);
    command->setMyOrientationAngle(m_orientationAngle);
    command->setType44(isCurrentPatternType44(-1));
    const bool wanted = insertSecuring() && !silent;
    if (!wanted || isCurrentPatternType44(-1))
        return command;
    if (m_position != nullptr && m_position->isOnSecondAction() && !m_position->isOnLastAction(false))
        ++m_smsc.pendingAtStart;
    else
        ++m_smsc.pendingAtEnd;
    startSecuring(command, m_patternStartX, silent, updatingFadeAndBreak);
    RcCommandPtr first = nextSecuringCommand(silent, updatingFadeAndBreak, emergency);
    if (!first)
        traceText(TCSI::eTraceError, "CCommandCreator::getNext()  recursive call returned pCommand.isNull() !!!!  "
                                     "position: // diese securingStitches kommen OnTheFly rein....");
    return emergencyOr(first, emergency);
}

RcCommandPtr CCommandCreator::getNext(bool silent, bool updatingFadeAndBreak)
{
    if (m_position == nullptr) {
        traceText(TCSI::eTraceError, "CCommandCreator::getNext()   myElementPosition = 0 !!!! ");
        ZEL_ASSERT(false);
        return RcCommandPtr();
    }
    std::int32_t patternIndex = -1, segmentIndex = -1, actionIndex = -1;
    m_position->getPosition(patternIndex, segmentIndex, actionIndex);
    RcCommandPtr emergency = CCommand::create(eSew, 0.0, 0.0, 0.0, kNoRangeMin, kNoRangeMax, 0.0);
    if (!emergency)
        traceText(TCSI::eTraceError, "CCommandCreator::getNext()  USP::RcCommandPtr pCommandForEmergencyOnly = "
                                     "USP::CCommand::create(USP::eSew,0.0,0.0,0.0,-10000,10000,0.0);  failed");
    // The trigger of a finished securing run comes next.
    if (m_pendingTrigger) {
        RcCommandPtr trigger = m_pendingTrigger;
        m_pendingTrigger = RcCommandPtr();
        return trigger;
    }
    bool finalize = true;
    if (m_processor != nullptr) {
        double value = 0.0;
        if (valueOf(m_processor->getControlInputParameter(PARI::SEW_FINALIZE_PATTERN), value))
            finalize = value != 0.0;
        if (silent && m_pattern != nullptr && m_processor->isCombinationMode() &&
            valueOf(m_pattern->getProperty(PARI::SEW_FINALIZE_PATTERN), value))
            finalize = value != 0.0;
    }
    if (m_smsc.active) {
        RcCommandPtr command = nextSecuringCommand(silent, updatingFadeAndBreak, emergency);
        if (!command) {
            traceText(TCSI::eTraceError, std::string("CCommandCreator::getNext()  pC.isNull on mySMSC.getMyActive()"
                                                     "    aSilent = ") +
                                             (silent ? "1" : "0") + "    aUpdatingFadeAndBreak = " +
                                             (updatingFadeAndBreak ? "1" : "0"));
        }
        return emergencyOr(command, emergency);
    }
    if (!m_combinationMode && m_processor != nullptr && m_processor->isGroupWalkMode())
        m_smsc.pendingAtStart = 0;
    const bool startFlag = m_finalizeStart || m_openStart;
    if (startFlag && m_concatenationInProgress)
        return produceConcatenation(silent, updatingFadeAndBreak, emergency);
    if (!canMakeCommand())
        return RcCommandPtr();
    m_currentX = clampX(m_currentX);
    RcCommandPtr command = makeCommand();
    const bool action = m_element != nullptr && m_element->getType() == 4;
    if (action && startFlag && !m_concatenationInProgress && !m_concatenationStarted) {
        if (!command) {
            traceText(TCSI::eTraceError, "CCommandCreator::getNext()  pC.isNull on CONCATENATION STITCH   >>>>>>> "
                                         "START CS  --> hier muss der CS berechnet und ausgelöst werden.  next "
                                         "pC->getType() will fail!!!!");
            ZEL_ASSERT(false);
            return emergencyOr(command, emergency);
        }
        const bool first = isAtFirstSegment() && command->getType() == eStartSkip && finalize;
        const bool last = isAtLastSegment() && (m_combinationMode || insertSecuring());
        if (first || last)
            openConcatenation(command, finalize, silent);
    }
    if (command && action && insertSecuring() && m_pattern != nullptr && !m_smsc.active &&
        !m_concatenationInProgress) {
        const bool firstAction = isAtFirstSegment() && indexInParent(m_element) == 0;
        const bool closing = command->getType() == eStopSkip && isAtLastSegment();
        if (!m_combinationMode && (m_smsc.pendingAtStart > 0 || firstAction || closing)) {
            m_smsc.startedInCombinationMode = false;
            if (command->getType() == eStopSkip && actionIndex != 0)
                ++m_smsc.pendingAtEnd;
            if (m_smsc.pendingAtStart == 0 && m_smsc.pendingAtEnd == 0)
                m_smsc.pendingAtStart = 1;
            startSecuring(command, m_currentX, silent, updatingFadeAndBreak);
        } else if (m_combinationMode && (m_smsc.pendingAtStart > 0 || m_smsc.pendingAtEnd > 0) &&
                   (firstAction || closing)) {
            traceText(TCSI::eTraceInfo, "trigger Securing stitch in combi mode before stopSkip");
            m_smsc.startedInCombinationMode = true;
            startSecuring(command, m_currentX, silent, updatingFadeAndBreak);
        }
    }
    ++m_stepCount;
    if (m_smsc.active) {
        RcCommandPtr first = getNext(silent, updatingFadeAndBreak);
        if (!first)
            traceText(TCSI::eTraceError, "CCommandCreator::getNext()  recursive call returned pCommand.isNull() "
                                         "!!!!   position: if( mySMSC.getMyActive() )");
        return emergencyOr(first, emergency);
    }
    if (command && m_skipAsMove) {
        if (command->getType() == eSew)
            command->setType(eMove);
        else if (command->getType() == eStopSkip)
            command->setType(eStopSkipMove);
    }
    if (!command) {
        traceText(TCSI::eTraceError, "CCommandCreator::getNext()  pC.isNull at very end of the methode");
        return emergencyOr(command, emergency);
    }
    return command;
}

} // namespace USP
