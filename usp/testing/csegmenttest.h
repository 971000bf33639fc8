#pragma once

// For tests only: real segments in a tree of test elements, a notifier that
// records what the segments hand it, and the parameters and links they
// are given.

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "usp/usp/caction.h"
#include "usp/usp/ccontrollink.h"
#include "usp/usp/csegment.h"
#include "usp/usp/iparameternotifier.h"
#include "usp/testing/celementtest.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace USP::test {

// What a segment handed to the notifier: the kind ('S' a state output's
// value, 'C' a control link's value, 'R' a control link's range, 'N' a state
// output announced by id), the id, the value or the dynamic limits.
struct CNotified {
    char kind;
    PARI::PARAM_ID id;
    double value;
    double min;
    double max;
};

class CValueNotifier : public CRecordingNotifier {
public:
    bool getCurrentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) override
    {
        pattern = 0;
        segment = currentSegment;
        action = -1;
        return currentSegment >= 0;
    }
    bool setControlLinkRange(
        PARI::CParameter* parameter, bool, bool, std::int32_t, std::int32_t, std::int32_t, bool) override
    {
        calls.push_back(
            { 'R', parameter->getId(), 0.0, limit(parameter->getMinValue()), limit(parameter->getMaxValue()) });
        return true;
    }
    bool setControlLinkValue(
        PARI::CParameter* parameter, bool, bool, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool) override
    {
        calls.push_back({ 'C', parameter->getId(), valueOf(parameter), 0.0, 0.0 });
        return true;
    }
    bool setStateOutputValue(PARI::CParameter* parameter, bool, bool, std::int32_t, std::int32_t, std::int32_t) override
    {
        calls.push_back({ 'S', parameter->getId(), valueOf(parameter), 0.0, 0.0 });
        return true;
    }
    void notifyStateOutputValue(PARI::PARAM_ID id) override { calls.push_back({ 'N', id, 0.0, 0.0, 0.0 }); }

    // The last call of the kind for the id; null without one.
    const CNotified* last(char kind, PARI::PARAM_ID id) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            if (it->kind == kind && it->id == id)
                return &*it;
        }
        return nullptr;
    }

    std::vector<CNotified> calls;
    std::int32_t currentSegment = -1;

private:
    static double limit(const PARI::CVariant* value) { return value != nullptr ? value->getDouble() : -999.0; }
    static double valueOf(PARI::CParameter* parameter)
    {
        const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
        return value != nullptr && !value->isEmpty() ? value->getDouble() : -999.0;
    }
};

// A segment that shows its pending condition and takes scalers by hand.
class CProbeSegment : public CSegment {
public:
    using AAdvancedElement::getPendingRepeatCondition;
    using AAdvancedElement::setScalerX;
    using AAdvancedElement::setScalerY;
    using CSegment::CSegment;
};

// A pattern level with extents of its own: a segment that answers level 2.
class CTestPattern : public CSegment {
public:
    using CSegment::CSegment;
    std::int32_t getType() const override { return 2; }
    using AAdvancedElement::setExtentFigure;
};

class CSegmentTest : public CElementTest {
protected:
    void SetUp() override
    {
        CElementTest::SetUp();
        freshTree();
    }
    // A new combination holding one empty pattern.
    void freshTree()
    {
        combination = MMU::CRcPtr<CTreeElement>(make(1));
        pattern = make(2);
        combination->addChild(pattern);
        notifier.calls.clear();
        factory.errors.reports.clear();
    }
    void TearDown() override
    {
        combination = MMU::CRcPtr<CTreeElement>();
        CElementTest::TearDown();
    }

    // A segment of actions with the steps (X, Y), appended to the pattern.
    CProbeSegment* addSegment(const std::vector<std::pair<float, float>>& steps, AElement* owner = nullptr)
    {
        auto* made = new CProbeSegment(&factory);
        for (const auto& [x, y] : steps) {
            CAction* action = factory.createAction();
            action->setX(x);
            action->setY(y);
            made->addChild(action);
        }
        (owner != nullptr ? owner : pattern)->addChild(made);
        made->setParameterNotifier(&notifier);
        return made;
    }

    static PARI::CParameterPtr number(PARI::PARAM_ID id, float value, float min, float max)
    {
        return PARI::CParameterPtr(
            new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max)));
    }
    static PARI::CParameterPtr number(PARI::PARAM_ID id, float value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }
    // A link of the combination, found upwards by every segment.
    PARI::CParameterPtr machineLink(const PARI::CParameterPtr& parameter)
    {
        combination->addControlLink(parameter->getId(), link(parameter));
        return parameter;
    }
    PARI::CParameterPtr machineOutput(const PARI::CParameterPtr& parameter)
    {
        combination->addStateOutput(parameter->getId(), link(parameter));
        return parameter;
    }
    static double read(const PARI::CParameterPtr& parameter, std::int32_t layer = PARI::LAYER_TEMP)
    {
        const PARI::CVariant* value = parameter ? parameter->getValue(layer, true) : nullptr;
        return value != nullptr && !value->isEmpty() ? value->getDouble() : -999.0;
    }
    static double operand(const RcOperandPtr& value)
    {
        double out = -999.0;
        return value && value->getValue(out) ? out : -999.0;
    }
    // The reports with the code, of the kind 'E' or 'W'.
    std::vector<CElementErrorRecorder::CReport> reported(char kind, std::int32_t code) const
    {
        std::vector<CElementErrorRecorder::CReport> found;
        for (const auto& report : reports()) {
            if (report.kind == kind && report.code == code)
                found.push_back(report);
        }
        return found;
    }

    MMU::CRcPtr<CTreeElement> combination;
    CTreeElement* pattern = nullptr;
    CValueNotifier notifier;
};

} // namespace USP::test
