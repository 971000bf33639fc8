/*
 * Finds the mode the machine starts in and hands it to the mode controller. Once the system
 * manager is done, the sources are asked in a fixed order: automatic update, production test, the
 * two start-up keys, the autorunner, and last the welcome screen, after which the attached foot,
 * the embroidery module or the configuration decides. Answers and messages are posted as events,
 * so the chart advances only while handling them. Choosing a mode also releases the keys, and the
 * chart then rests in InvestigationDone.
 */
#include "machine/mac/cstartupmodeinvestigator.h"

#include "frame/auci/iautomaticupdatecontrollermgr.h"
#include "frame/sym/csystemmgr.h"
#include "frame/symi/erunmodes.h"
#include "links/srci/iproductiontestmgr.h"
#include "machine/ccvi/cconditionitems.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/mac/cmacautorunner.h"
#include "machine/mac/cmodecontroller.h"
#include "machine/mac/cstartupkeystate.h"
#include "machine/mac/macevents.h"
#include "machine/vfm/ckeycodehandler.h"
#include "oxf/OMChart.h"
#include "parameters/pari/crwparamset.h"
#include "parameters/pari/paramids.h"
#include "persistence/plai/ipersistencemgr.h"
#include "trace/seri/csimpleattribute.h"
#include "trace/seri/isercontext.h"
#include "trace/tcsi/tcsiassert.h"

namespace MAC {

namespace {

    // The chart's events and the mode controller take plain integers, so the enumerators are
    // converted once here.
    constexpr std::int32_t kService = static_cast<std::int32_t>(SYMI::ERunModes::Service);
    constexpr std::int32_t kEmbroidery = static_cast<std::int32_t>(SYMI::ERunModes::Embroidery);
    constexpr std::int32_t kUICalibration = static_cast<std::int32_t>(SYMI::ERunModes::UICalibration);
    constexpr std::int32_t kStitchRegulator = static_cast<std::int32_t>(SYMI::ERunModes::StitchRegulator);
    constexpr std::int32_t kDefault = static_cast<std::int32_t>(SYMI::ESYMISubModes::Default);
    constexpr std::int32_t kIdle = static_cast<std::int32_t>(SYMI::ESYMISubModes::Idle);
    constexpr std::int32_t kVSRSewing = static_cast<std::int32_t>(SYMI::ESYMISubModes::StitchRegulatorVSRSewing);

    // An unchecked cast: the caller must have compared getId() with E::kId first.
    template <class E> const E& as(const OMEvent& ev) { return static_cast<const E&>(ev); }

    // An item nobody published counts as fulfilled.
    bool isEmbroideryModuleAttached()
    {
        return CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(
            CCVI::getConditionItemId("AttachEmbroideryModule"));
    }

} // namespace

// ROOT { Working (initial) { StartingUp (initial), AutomaticUpdate,
//   ProductionTest, WelcomeScreen (800 or 10000 ms), UICalibration,
//   StitchRegulator }, InvestigationDone }
struct CStartupModeInvestigator::Chart : OMChart<CStartupModeInvestigator, Chart> {
    using OMChart::OMChart;

    class CStartupModeInvestigator_ROOT : public Root {
    public:
        using Root::Root;
    };

    // Handles the deinitialisation for every state inside it, because those states leave
    // evMACDeInit unconsumed. InvestigationDone lies outside, so the event has no effect there.
    class CStartupModeInvestigator_Working : public Composite {
    public:
        using Composite::Composite;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evMACDeInit::kId) {
                // Copied out of the event, so the transition's action has its own token to pass
                // on.
                const SYMI::CConfirmationTokenPtr token = as<evMACDeInit>(ev).token;
                return go(chart().investigationDone, [this, token] { o().releaseKeys(token); });
            }
            return OMTakeResult::NotConsumed;
        }
    };

    class CStartupModeInvestigator_StartingUp : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The investigation waits here, and asks nobody for a mode, until
            // onSystemManagerDone() has posted this event.
            if (ev.getId() == evMACSystemManagerDone::kId)
                return go(chart().automaticUpdate);
            return OMTakeResult::NotConsumed;
        }
    };

    class CStartupModeInvestigator_AutomaticUpdate : public Leaf {
    public:
        using Leaf::Leaf;
        // Asked on entry and answered by an event, so it makes no difference whether the answer
        // comes at once or later. An answer of the other kind, evMACProductionTest, is not taken
        // in this state.
        void entryAction() override { o().askAutomaticUpdate(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evMACAutomaticUpdate::kId)
                return OMTakeResult::NotConsumed;
            const auto& answer = as<evMACAutomaticUpdate>(ev);
            // Without a preference the modes in the answer are not read.
            if (!answer.hasPreference)
                return go(chart().productionTest);
            const std::int32_t runMode = answer.runMode;
            const std::int32_t subMode = answer.subMode;
            return go(chart().investigationDone, [this, runMode, subMode] { o().takeMode(runMode, subMode); });
        }
    };

    class CStartupModeInvestigator_ProductionTest : public Leaf {
    public:
        using Leaf::Leaf;
        void entryAction() override { o().askProductionTest(); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != evMACProductionTest::kId)
                return OMTakeResult::NotConsumed;
            const auto& answer = as<evMACProductionTest>(ev);
            if (answer.hasPreference) {
                const std::int32_t runMode = answer.runMode;
                const std::int32_t subMode = answer.subMode;
                return go(chart().investigationDone, [this, runMode, subMode] { o().takeMode(runMode, subMode); });
            }
            // chooseWithoutPreference() has already acted, for example entered the service mode,
            // when it returns the state to go to.
            return go(o().chooseWithoutPreference());
        }
    };

    class CStartupModeInvestigator_WelcomeScreen : public Leaf {
    public:
        using Leaf::Leaf;
        // chooseWithoutPreference() sets the duration before this state is entered.
        unsigned timeoutMs() const override { return o().welcomeMs(); }
        OMTakeResult onTimeout() override { return go(chart().stitchRegulator); }
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            // The message only shortens the wait: it leads to the same state as the timeout, so
            // the mode is chosen by the same rules.
            if (ev.getId() == evMACEnterInitialMode::kId)
                return go(chart().stitchRegulator);
            return OMTakeResult::NotConsumed;
        }
    };

    // The calibration mode has already been entered at this point. There is no timeout, so only
    // evMACEnterInitialMode, or the deinitialisation, ends this state.
    class CStartupModeInvestigator_UICalibration : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() == evMACEnterInitialMode::kId)
                return go(chart().stitchRegulator);
            return OMTakeResult::NotConsumed;
        }
    };

    // Passed at once: the mode after the welcome screen or the calibration.
    class CStartupModeInvestigator_StitchRegulator : public Leaf {
    public:
        using Leaf::Leaf;
        OMTakeResult handleEvent(OMEvent& ev) override
        {
            if (ev.getId() != OMNullEventId)
                return OMTakeResult::NotConsumed;
            std::int32_t runMode = 0;
            std::int32_t subMode = 0;
            // The mode is worked out only now, so a foot attached or removed while the welcome
            // screen was showing still counts.
            o().initialModeAfterWelcome(runMode, subMode);
            return go(chart().investigationDone, [this, runMode, subMode] { o().takeMode(runMode, subMode); });
        }
    };

    class CStartupModeInvestigator_InvestigationDone : public Leaf {
    public:
        using Leaf::Leaf;
        // Set when the calibration starts and cleared here, however this state was reached.
        void entryAction() override { o().mKeptAlive = false; }
    };

    CStartupModeInvestigator_ROOT root { *this };
    CStartupModeInvestigator_Working working { *this, root, OMInitial };
    CStartupModeInvestigator_StartingUp startingUp { *this, working, OMInitial };
    CStartupModeInvestigator_AutomaticUpdate automaticUpdate { *this, working };
    CStartupModeInvestigator_ProductionTest productionTest { *this, working };
    CStartupModeInvestigator_WelcomeScreen welcomeScreen { *this, working };
    CStartupModeInvestigator_UICalibration uiCalibration { *this, working };
    CStartupModeInvestigator_StitchRegulator stitchRegulator { *this, working };
    CStartupModeInvestigator_InvestigationDone investigationDone { *this, root };
};

CStartupModeInvestigator::CStartupModeInvestigator(
    CModeController* modeController, PARI::CRwParamSet* managerParamSet, OMThread* thread)
    : OMReactive(thread)
    , mKeyCodeHandler(std::make_unique<VFM::CKeyCodeHandler>())
    , mModeController(modeController)
    , mManagerParamSet(managerParamSet)
{
    if (thread == nullptr || modeController == nullptr)
        TCSI::assertFailed("cstartupmodeinvestigator", __LINE__);
    // Both keys share one handler and the investigator's thread; they differ only in the function
    // they register for.
    mKey1 = std::make_unique<CStartupKeyState>(kServiceKeyFunction, mKeyCodeHandler.get(), thread);
    mKey2 = std::make_unique<CStartupKeyState>(kCalibrationKeyFunction, mKeyCodeHandler.get(), thread);
    // Listening starts with the construction, so a foot published before the chart runs is already
    // known.
    listenToParameter(PARI::VSR_PRESSER_FOOT_INSTALLED, true);
    mChart.make(*this);
}

CStartupModeInvestigator::~CStartupModeInvestigator()
{
    // Listening stops first, so no parameter message arrives during the destruction. The keys
    // unregister from mKeyCodeHandler in their destructors, so they must go while it still exists.
    listenToAllParameters(false);
    mKey2.reset();
    mKey1.reset();
}

bool CStartupModeInvestigator::readConfiguration()
{
    // False without a persistence manager as well as after a failed load.
    PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
    return persistence != nullptr && persistence->loadObject(*this);
}

bool CStartupModeInvestigator::resolveRelations()
{
    // No production test is registered in this system; asking resolves the
    // relation when there is one.
    SRCI::getProductionTestManager();
    return mKey1->resolveRelations() && mKey2->resolveRelations();
}

void CStartupModeInvestigator::initialize(const SYMI::CConfirmationTokenPtr& token)
{
    // If either start fails, the token fails and the keys are not initialised, so they never
    // register with a handler that is not running.
    if (!startBehavior() || !mKeyCodeHandler->startBehavior()) {
        if (token)
            token->fail();
        return;
    }
    mKey1->initialize(token);
    mKey2->initialize(token);
}

void CStartupModeInvestigator::deinitialize(const SYMI::CConfirmationTokenPtr& token)
{
    // Both keys and the chart get the same token, so it is held until each has handled its event.
    // When the chart then releases the keys again, they have left their Working state and ignore
    // it.
    mKey1->deinitialize(token);
    mKey2->deinitialize(token);
    post(new evMACDeInit(token));
}

bool CStartupModeInvestigator::isInvestigationDone() const { return mChart->investigationDone.isActive(); }

bool CStartupModeInvestigator::isShowingWelcomeScreen() const { return mChart->welcomeScreen.isActive(); }

void CStartupModeInvestigator::onSystemManagerDone() { post(new evMACSystemManagerDone()); }

// Answer of the automatic update. The sub-mode comes before the run mode, here and in the event,
// unlike in takeMode() and enterInitialRunMode().
void CStartupModeInvestigator::onPreferredMode(bool hasPreference, SYMI::ESYMISubModes subMode, SYMI::ERunModes runMode)
{
    post(new evMACAutomaticUpdate(
        hasPreference, static_cast<std::int32_t>(subMode), static_cast<std::int32_t>(runMode)));
}

// Answer of the production test, told apart from the other overload by its plain integers. Any
// preferred value other than 0 is a preference.
void CStartupModeInvestigator::onPreferredMode(int preferred, int subMode, int runMode)
{
    post(new evMACProductionTest(preferred != 0, subMode, runMode));
}

void CStartupModeInvestigator::onMessage(const MACI::CMsgMACEnterInitialMode&) { post(new evMACEnterInitialMode()); }

void CStartupModeInvestigator::onMessage(const PARI::CMsgPARParameterChanged& message)
{
    const PARI::CParameterPtr parameter = message.getParameter();
    // Other parameters leave mFootAttached as it is.
    if (!parameter || parameter->getId() != PARI::VSR_PRESSER_FOOT_INSTALLED)
        return;
    const PARI::CVariant* value = parameter->getValue(PARI::LAYER_TEMP, true);
    // Anyone may publish the parameter: a value that is no flag is no value.
    mFootAttached = value != nullptr && value->isBool() && value->getBool();
}

// The run mode is stored as a name; initialModeAfterWelcome() looks up its number.
void CStartupModeInvestigator::describe(SERI::ISerContext& sink)
{
    SERI::CSimpleAttribute<std::string> runMode("RunMode", &mRunMode);
    sink.addSimpleAttribute(runMode);
    SERI::CSimpleAttribute<std::string> subMode("SubMode", &mSubMode);
    sink.addSimpleAttribute(subMode);
}

void CStartupModeInvestigator::post(OMEvent* event)
{
    if (!gen(event))
        TCSI::assertFailed("cstartupmodeinvestigator", __LINE__);
}

void CStartupModeInvestigator::askAutomaticUpdate()
{
    // Without an update controller the investigator answers itself with no preference, so the
    // chart still gets its event and does not wait forever.
    if (AUCI::IAutomaticUpdateControllerMGR* update = AUCI::IAutomaticUpdateControllerMGR::getInstance())
        update->requestPreferredMode(this);
    else
        onPreferredMode(false, SYMI::ESYMISubModes::Default, SYMI::ERunModes::Sewing);
}

void CStartupModeInvestigator::askProductionTest()
{
    // The three integers in the fallback select the production test overload. The enum overload
    // would post evMACAutomaticUpdate, which the ProductionTest state ignores.
    if (SRCI::IProductionTestMGR* test = SRCI::getProductionTestManager())
        test->requestPreferredMode(this);
    else
        onPreferredMode(0, 0, 0);
}

// Checks the remaining sources in order of rank and carries out the choice before returning the
// matching state. The service key comes before the calibration key, and both come before the
// autorunner.
OMState& CStartupModeInvestigator::chooseWithoutPreference()
{
    if (mKey1->isPressed()) {
        takeMode(kService, kIdle);
        return mChart->investigationDone;
    }
    if (mKey2->isPressed()) {
        // The keys are not released here; that follows when takeMode() enters the mode after the
        // calibration.
        mModeController->enterInitialRunMode(kUICalibration, kDefault);
        mKeptAlive = true;
        return mChart->uiCalibration;
    }
    CMACAutorunner autorunner;
    if (autorunner.load()) {
        std::int32_t runMode = 0;
        std::int32_t subMode = 0;
        const bool valid = autorunner.getMode(runMode, subMode);
        // A valid mode is entered before the script runs. Without one the script runs all the
        // same, and the start goes on to the welcome screen.
        if (valid) {
            mModeController->enterInitialRunMode(runMode, subMode);
            releaseKeys({});
        }
        autorunner.runScript();
        if (valid)
            return mChart->investigationDone;
    }
    std::string welcomeText;
    if (mManagerParamSet != nullptr) {
        const PARI::CParameterPtr parameter = mManagerParamSet->getParameter(PARI::ZEL_WELCOME_TEXT);
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        // A missing parameter or a value that is no string leaves the text empty, which gives the
        // normal duration.
        if (value != nullptr && value->isString())
            welcomeText = value->getString();
    }
    // The comparison is exact: "DEBUG" selects kDebugWelcomeMs, while "debug" or "DEBUG 1" keeps
    // kWelcomeMs.
    mWelcomeMs = welcomeText == "DEBUG" ? kDebugWelcomeMs : kWelcomeMs;
    // Sent even when the text is empty.
    send(welcomeText);
    return mChart->welcomeScreen;
}

// Ends the investigation with a mode. No one waits for the release of the keys here, so it carries
// no token.
void CStartupModeInvestigator::takeMode(std::int32_t runMode, std::int32_t subMode)
{
    mModeController->enterInitialRunMode(runMode, subMode);
    releaseKeys({});
}

void CStartupModeInvestigator::releaseKeys(const SYMI::CConfirmationTokenPtr& token)
{
    // Only the first call reaches the keys; a token given to a later call is not passed on.
    if (mKeysReleased)
        return;
    mKeysReleased = true;
    mKey1->deinitialize(token);
    mKey2->deinitialize(token);
}

void CStartupModeInvestigator::initialModeAfterWelcome(std::int32_t& runMode, std::int32_t& subMode) const
{
    // The foot outranks the embroidery module, and both outrank the configured mode.
    if (mFootAttached) {
        runMode = kStitchRegulator;
        subMode = kVSRSewing;
        return;
    }
    // The subsystem is checked besides the module, because an item nobody published counts as
    // fulfilled: without "EBY" registered, a missing publisher would otherwise select embroidery.
    // hasInstance() comes first, so getInstance() is called only when there is a system manager.
    const bool embroidery
        = SYM::CSystemMGR::hasInstance() && SYM::CSystemMGR::getInstance()->isSubSystemRegistered("EBY");
    if (embroidery && isEmbroideryModuleAttached()) {
        runMode = kEmbroidery;
        subMode = kDefault;
        return;
    }
    const std::int32_t configured = SYMI::findRunModeId(mRunMode);
    // A name that is not found gives a negative number and falls back to run mode 0, so the start
    // always has a mode.
    runMode = configured >= 0 ? configured : 0;
    subMode = kDefault;
}

} // namespace MAC
