#pragma once

// For tests only: the operation table's surroundings. A controller that keeps
// what the operations publish, the fake processor facade, and a fixture
// whose worker thread is the controller's.

#include "parameters/pari/cvariant.h"
#include "parameters/testing/cparametermessagestest.h"
#include "swc/swc/cinoperation.h"
#include "swc/swc/coutoperation.h"
#include "swc/swc/cswccombinationstarter.h"
#include "swc/swc/cswchelper.h"
#include "swc/swc/cswcfunctionchaincontroller.h"
#include "swc/swc/cswcoperations.h"
#include "swc/swc/swcoperations_gen.h"
#include "swc/swc/swctrace.h"
#include "swc/testing/cfakeprocessor.h"
#include "swc/testing/crecordingsewingcontroller.h"
#include "trace/tcsi/ctracearea.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace SWC::test {

// The fake facade that also notes each rewind ("rewind 2") and answers
// the combination's object id it is given.
class CRewindingProcessor : public SWCTest::CFakeProcessor {
public:
    std::uint16_t combinationId = 0;
    std::uint16_t getCombinationObjectId() override { return combinationId; }
    bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t, std::int32_t) override
    {
        mCalls.push_back("rewind " + std::to_string(pattern));
        lastRewoundSegment = segment;
        return true;
    }
    std::int32_t lastRewoundSegment = -1;
    std::vector<std::string> rewinds()
    {
        std::vector<std::string> out;
        for (const std::string& call : std::exchange(mCalls, {}))
            if (call.rfind("rewind ", 0) == 0)
                out.push_back(call);
        return out;
    }
};

// Keeps every parameter handed to addChangedParameter.
class CPublishingController : public CRecordingSewingController {
public:
    void addChangedParameter(PARI::CParameterPtr parameter) override
    {
        record("addChangedParameter", parameter.isNull() ? -1 : parameter->getId());
        published.push_back(std::move(parameter));
    }
    // The effective value's text of the last publication of the id; "none"
    // when it was never published.
    std::string lastPublished(PARI::PARAM_ID id) const
    {
        for (auto it = published.rbegin(); it != published.rend(); ++it)
            if (!it->isNull() && (*it)->getId() == id)
                return shortText(it->get());
        return "none";
    }

    // How often the id was published.
    std::int32_t publications(PARI::PARAM_ID id) const
    {
        std::int32_t count = 0;
        for (const PARI::CParameterPtr& parameter : published)
            count += !parameter.isNull() && parameter->getId() == id ? 1 : 0;
        return count;
    }

    CSwcFunctionChain* getItsFunctionChainFootControllerBackKick() override { return backKickChain; }
    CSwcFunctionChain* getItsFunctionChainSecuring() override { return securingChain; }

    std::vector<PARI::CParameterPtr> published;
    CSwcFunctionChain* securingChain = nullptr;
    CSwcFunctionChain* backKickChain = nullptr;
};

class COperationsTest : public PARI::test::CParameterMessagesTest {
protected:
    void SetUp() override
    {
        CParameterMessagesTest::SetUp();
        getTraceArea().setLevel(TCSI::eTraceInfo);
        CSWCHelper::setProcessor(&processor);
        controller.processor = &processor;
        onOwner([this] {
            beforeTable();
            // The chain operations take the controller's chains when the
            // table is made, as in the controller.
            chains = std::make_unique<CSwcFunctionChainController>(controller, worker.thread.get());
            EXPECT_TRUE(chains->startFunctionChains());
            controller.securingChain = chains->getSecuring();
            controller.backKickChain = chains->getBackKick();
            operations = std::make_unique<CSwcOperations>(controller);
        });
        // What the chains' start asked of the controller is not the test's.
        onOwner([] {});
        controller.take();
        controller.published.clear();
        atEnd([this] {
            onOwner([this] { dropTable(); });
            controller.published.clear();
            processor.mValues.clear();
            processor.mControlLinks.clear();
            processor.mStateOutputs.clear();
            processor.mElementLinks.clear();
        });
    }
    void TearDown() override
    {
        CParameterMessagesTest::TearDown();
        CSWCHelper::setProcessor(nullptr);
        getTraceArea().setLevel(TCSI::eTraceWarning);
    }
    void onOwner(std::function<void()> work) { runOn(worker, std::move(work)); }
    // On the owner, before the chains and the table are made.
    virtual void beforeTable() {}
    // The chains go before the table.
    void dropTable()
    {
        chains.reset();
        controller.securingChain = nullptr;
        controller.backKickChain = nullptr;
        operations.reset();
    }

    // The values the processor was handed, as "id=value" in order.
    std::vector<std::string> handed() const
    {
        std::vector<std::string> out;
        for (const PARI::CParameterPtr& parameter : processor.mValues)
            out.push_back(std::to_string(parameter->getId()) + "=" + shortText(parameter.get()));
        return out;
    }
    static PARI::CParameterPtr floatParameter(PARI::PARAM_ID id, float value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }
    static PARI::CParameterPtr boolParameter(PARI::PARAM_ID id, bool value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
    }

    CRewindingProcessor processor;
    CPublishingController controller;
    std::unique_ptr<CSwcFunctionChainController> chains;
    std::unique_ptr<CSwcOperations> operations;
};

// The table's surroundings with a running combination starter, whose
// restarts reach the processor as rewinds.
class COperationsWithStarterTest : public COperationsTest {
protected:
    void SetUp() override
    {
        COperationsTest::SetUp();
        onOwner([this] {
            starter = std::make_unique<CSwcCombinationStarter>(&controller, worker.thread.get());
            EXPECT_TRUE(starter->startBehavior());
        });
        controller.starter = starter.get();
        atEnd([this] {
            onOwner([this] {
                operations.reset();
                starter.reset();
            });
            controller.published.clear();
            processor.mValues.clear();
            processor.mControlLinks.clear();
            processor.mStateOutputs.clear();
            processor.mPatternLinks.clear();
            processor.mProperties.clear();
        });
    }
    void request(generated::ESwcOperation which, PARI::CParameterPtr parameter)
    {
        onOwner([&] { operations->getInOperation(which)->onParameterChanged(parameter); });
        onOwner([] {});
    }
    void execute(generated::ESwcOperation which)
    {
        onOwner([&] { operations->getInOperation(which)->execute(); });
        onOwner([] {});
    }
    void link(
        PARI::PARAM_ID id, PARI::CVariant* value, PARI::CVariant* minimum = nullptr, PARI::CVariant* maximum = nullptr)
    {
        processor.mControlLinks[id] = PARI::CParameterPtr(new PARI::CParameter(id, value, minimum, maximum));
    }
    // What the processor was handed since the last call, as "id=value" with
    // "@pattern" for an element and "!" when forced.
    std::vector<std::string> takeHanded()
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < processor.mValues.size(); ++i) {
            std::string line
                = std::to_string(processor.mValues[i]->getId()) + "=" + shortText(processor.mValues[i].get());
            if (i < processor.mPositions.size() && processor.mPositions[i] >= 0)
                line += "@" + std::to_string(processor.mPositions[i]);
            if (i < processor.mForced.size() && processor.mForced[i])
                line += "!";
            out.push_back(line);
        }
        processor.mValues.clear();
        processor.mPositions.clear();
        processor.mForced.clear();
        return out;
    }

    // Each publication since the last call as "id=value", with
    // " [min..max]" where it has a range.
    std::vector<std::string> takePublished()
    {
        std::vector<std::string> out;
        for (const PARI::CParameterPtr& parameter : std::exchange(controller.published, {})) {
            std::string line = std::to_string(parameter->getId()) + "=" + shortText(parameter.get());
            const PARI::CVariant* low = parameter->getMinValue();
            const PARI::CVariant* high = parameter->getMaxValue();
            if (low != nullptr && high != nullptr && low->isNumeric() && high->isNumeric()) {
                std::ostringstream range;
                range << " [" << low->getFloat() << ".." << high->getFloat() << "]";
                line += range.str();
            }
            out.push_back(line);
        }
        return out;
    }
    // The controller's calls since the last take, without the publications.
    std::vector<std::string> takeCalls()
    {
        std::vector<std::string> out;
        for (const std::string& call : controller.take())
            if (call.rfind("addChangedParameter", 0) != 0)
                out.push_back(call);
        return out;
    }
    // A processor notice to one output operation.
    template <class Notice> void notice(generated::ESwcOperation which, Notice notice, PARI::PARAM_ID key)
    {
        onOwner([&] { (operations->getOutOperation(which)->*notice)(key); });
    }
    void stateOutput(PARI::PARAM_ID id, PARI::CVariant* value)
    {
        processor.mStateOutputs[id] = PARI::CParameterPtr(new PARI::CParameter(id, value));
    }

    std::unique_ptr<CSwcCombinationStarter> starter;
};

} // namespace SWC::test
