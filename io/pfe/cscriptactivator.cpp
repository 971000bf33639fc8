#include "io/pfe/cscriptactivator.h"

#include "frame/thm/cthreadmgr.h"
#include "io/iopi/idigitalinput.h"
#include "io/iopi/iiopointmgr.h"
#include "io/pfe/pfeevents.h"
#include "io/pfe/pfetrace.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "oxf/OMChart.h"
#include "oxf/OMThread.h"
#include "trace/seri/ccomplexcollection.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

#include <cstring>

namespace PFE {

namespace {

    OMThread* threadOfCaller()
    {
        return THM::CThreadMGR::hasInstance() ? THM::CThreadMGR::getInstance()->getCurrentThread() : nullptr;
    }

} // namespace

using CScriptActivation = CScriptActivator::CScriptActivation;

// ROOT { idle (initial), observingIOPoint (200 ms) }
struct CScriptActivation::Chart : OMChart<CScriptActivation, Chart> {
    using OMChart::OMChart;

    class CScriptActivation_ROOT : public Root {
    public:
        using Root::Root;
    };

    class CScriptActivation_idle : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evPFEStartObserving::kId)
                return go(chart().observingIOPoint, [this] { o().startObserving(); });
            return OMTakeResult::NotConsumed;
        }
    };

    class CScriptActivation_observingIOPoint : public Leaf {
    public:
        using Leaf::Leaf;
        unsigned timeoutMs() const override { return kPollingMs; }
        OMTakeResult onTimeout() override
        {
            return go(*this, [this] { o().poll(); });
        }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evPFEStopObserving::kId)
                return go(chart().idle);
            return OMTakeResult::NotConsumed;
        }
    };

    CScriptActivation_ROOT root { *this };
    CScriptActivation_idle idle { *this, root, OMInitial };
    CScriptActivation_observingIOPoint observingIOPoint { *this, root };
};

CScriptActivation::CScriptActivation()
    : OMReactive(threadOfCaller())
{
    OMThread* own = getThread();
    if (own == nullptr || own == OMThread::defaultThread())
        TCSI::assertFailed("pfe/cscriptactivator", 71);
    mChart.make(*this);
    startBehavior();
}

CScriptActivation::~CScriptActivation()
{
    if (mExecuter != nullptr)
        mExecuter->terminateScript();
}

void CScriptActivation::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> pointId("PointId", &mPointId);
    sink.addSimpleAttribute(pointId);
    SERI::CSimpleAttribute<std::uint32_t> value("Value", &mValue);
    sink.addSimpleAttribute(value);
    SERI::CSimpleAttribute<std::string> scriptName("ScriptName", &mScriptName);
    sink.addSimpleAttribute(scriptName);
}

void CScriptActivation::start()
{
    const bool posted = gen(new evPFEStartObserving());
    ZEL_ASSERT(posted);
}

void CScriptActivation::stop()
{
    const bool posted = gen(new evPFEStopObserving());
    ZEL_ASSERT(posted);
}

bool CScriptActivation::isObserving() const { return mChart->observingIOPoint.isActive(); }

void CScriptActivation::startObserving()
{
    if (mPoint == nullptr) {
        IOPI::IIOPointMGR* registry = IOPI::IIOPointMGR::getInstance();
        mPoint = registry != nullptr ? IOPI::asDigitalInput(registry->getIOPoint(mPointId)) : nullptr;
        if (mPoint != nullptr) {
            mPoint->startup();
            mPoint->enable();
            mExecuter = new CMDI::CCmdExecuter(getThread());
            if (!mExecuter->loadScriptFile(mScriptName)) {
                traceText(TCSI::eTraceWarning, "Script '" + mScriptName + "' could not be loaded");
                // A script that did not load never runs.
                mExecuter->terminateScript();
                mExecuter = nullptr;
            }
        } else {
            traceText(TCSI::eTraceWarning, "pointId '" + mPointId + "' could not be resolved as IDigitalInput!");
        }
    }
    if (mPoint != nullptr)
        mPoint->getValue(mLastValue);
}

void CScriptActivation::poll()
{
    if (mPoint == nullptr)
        return;
    std::int32_t value = 0;
    mPoint->getValue(value);
    if (value == mLastValue)
        return;
    mLastValue = value;
    if (value == static_cast<std::int32_t>(mValue) && mExecuter != nullptr)
        mExecuter->executeScript(nullptr, false);
}

CScriptActivator::~CScriptActivator()
{
    for (CScriptActivation* activation : mActivations)
        delete activation;
}

void CScriptActivator::describe(SERI::ISerContext& sink)
{
    SERI::CComplexCollection<TActivations> activations("ScriptActivations", &mActivations, this);
    sink.addCollection(activations);
}

SERI::IComplexType* CScriptActivator::create(const char* className)
{
    if (className != nullptr && std::strcmp(className, CScriptActivation::kClassName) == 0)
        return new CScriptActivation();
    TCSI::assertFailed("pfe/cscriptactivator", 164);
    return nullptr;
}

} // namespace PFE
