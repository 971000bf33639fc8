/*
 * Drives the callback object against a recording controller that logs the operations called on it
 * and returns preset answers. The first test runs a table of calls and compares the log with the
 * expected text; the second sets the controller's answers and checks that the callback passes them
 * back. The callback is built around a reference to the controller, so the controller is made
 * first in both tests.
 */
#include "swc/swc/csewingcontrollercb.h"

#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/testing/crecordingsewingcontroller.h"
#include "swc/testing/cswcmodechangertest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using SWC::CSewingControllerCB;
using ::testing::ElementsAre;

// Each notice or question of the processor reaches the one controller
// operation that answers it.
TEST(SewingControllerCB, EachCallbackReachesItsControllerOperation)
{
    // The expected text is built from the same constant the calls pass, so the row for
    // passPairFromGenerator does not depend on the number behind the id.
    const std::string scale = std::to_string(PARI::SEW_SCALE_X);
    // A row holds the name printed on failure, the call to make and the log it must leave. Flags
    // appear in the log as 1 or 0 after the operation's name, so getStitchSnapShot(true) is
    // expected as "getStitchSnapShot 1". An empty list demands that no operation was logged.
    const struct {
        const char* callback;
        std::function<void(CSewingControllerCB&)> call;
        std::vector<std::string> reached;
    } cases[] = {
        { "forwardParameterKey", [](CSewingControllerCB& cb) { cb.forwardParameterKey(PARI::SEW_SCALE_X); }, {} },
        { "combinationRemoved", [](CSewingControllerCB& cb) { cb.combinationRemoved(); }, { "doDisableStart" } },
        { "combinationInitialized", [](CSewingControllerCB& cb) { cb.combinationInitialized(); },
            { "doEnableStart" } },
        { "selectionChanged", [](CSewingControllerCB& cb) { cb.selectionChanged(); }, { "doForceNotification" } },
        { "getStitchSnapShot", [](CSewingControllerCB& cb) { cb.getStitchSnapShot(true); },
            { "getStitchSnapShot 1" } },
        { "initCombination", [](CSewingControllerCB& cb) { EXPECT_TRUE(cb.initCombination()); },
            { "initCombination 0" } },
        { "queryForGeneratorFirst", [](CSewingControllerCB& cb) { EXPECT_EQ(cb.queryForGeneratorFirst(), 1); },
            { "doFinishTieUp" } },
        { "queryForGeneratorSecond", [](CSewingControllerCB& cb) { cb.queryForGeneratorSecond(); },
            { "updateClutchInvolvement" } },
        { "queryForGeneratorThird", [](CSewingControllerCB& cb) { cb.queryForGeneratorThird(); },
            { "refreshClutchInvolvement" } },
        { "prepareForNewCombination", [](CSewingControllerCB& cb) { cb.prepareForNewCombination(); },
            { "prepareForNewCombination" } },
        { "aboutToEditCombination", [](CSewingControllerCB& cb) { cb.aboutToEditCombination(); },
            { "notifyStitchManagerEdit" } },
        { "combinationChanged", [](CSewingControllerCB& cb) { cb.combinationChanged(); }, { "resetStitchSnapShot" } },
        { "patternModified", [](CSewingControllerCB& cb) { cb.patternModified(2); }, { "restartStitchSnapShot 2" } },
        { "combinationChangeFailed", [](CSewingControllerCB& cb) { cb.combinationChangeFailed(); },
            { "completeStitchSnapShot" } },
        { "combinationReprocessed", [](CSewingControllerCB& cb) { cb.combinationReprocessed(); },
            { "restartCombination 0" } },
        { "passPairFromGenerator", [](CSewingControllerCB& cb) { cb.passPairFromGenerator(PARI::SEW_SCALE_X, true); },
            { "sendChangeParameter " + scale + " 1" } },
        { "notifyParameter",
            [](CSewingControllerCB& cb) {
                // The log entry for this call carries no argument, so the row proves that the
                // parameter arrives but not which value it has.
                cb.notifyParameter(
                    PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_SCALE_X, new PARI::CVariant(1.0F))));
            },
            { "addChangedParameter" } },
        { "updateView", [](CSewingControllerCB& cb) { cb.updateView(-1, nullptr, 1.0); },
            { "sendStitchSnapShotData -1 1" } },
        { "combinationProcessed", [](CSewingControllerCB& cb) { cb.combinationProcessed(); },
            { "resetCombinationStarter" } },
        { "combinationSelected", [](CSewingControllerCB& cb) { cb.combinationSelected(false); },
            { "setMaxDifferenceCoordsRecalculation 0" } },
        { "doDisableParameterQueue", [](CSewingControllerCB& cb) { cb.doDisableParameterQueue(); },
            { "doDisableParameterQueue" } },
        { "doEnableParameterQueue", [](CSewingControllerCB& cb) { cb.doEnableParameterQueue(); },
            { "doEnableParameterQueue" } },
    };
    // A new controller and callback for each row keep the log of one call out of the comparison of
    // the next.
    for (const auto& c : cases) {
        SWC::test::CRecordingSewingController controller;
        CSewingControllerCB callback(controller);
        c.call(callback);
        // The whole list is compared, so a surplus or repeated operation fails the row just as a
        // missing one does.
        EXPECT_EQ(controller.take(), c.reached) << c.callback;
    }
}

// The answers the processor acts on come from the controller.
TEST(SewingControllerCB, TheAnswersAreTheControllers)
{
    SWC::test::CRecordingSewingController controller;
    CSewingControllerCB callback(controller);
    // These two answers replace the ones the table above ran with, where the same queries gave 1
    // and true.
    controller.answers["doFinishTieUp"] = false;
    controller.answers["initCombination"] = false;
    EXPECT_EQ(callback.queryForGeneratorFirst(), 0);
    EXPECT_FALSE(callback.initCombination());
    // The compiler's user option decides sideways motion, which the fabric feed X sews.
    for (const bool feedX : { true, false }) {
        // The two answers are kept opposite in both rounds. If the callback asked the wrong one
        // for either query, the expectation below would fail in both rounds.
        controller.answers["hasFabricFeedX"] = feedX;
        controller.answers["hasNeedleBarClutch"] = !feedX;
        EXPECT_EQ(callback.queryUserOption(), feedX);
        EXPECT_EQ(callback.hasFeature(), !feedX);
    }
    // Without a configuration the element-tree processor is off.
    EXPECT_FALSE(callback.securingStitchesLoaded());
    // The configuration is a local declared after the controller, so it is destroyed before the
    // controller.
    SWC::CSwcConfiguration configuration;
    ASSERT_TRUE(SWC::test::setConfigurationKey(configuration, "EnableElementTreeProcessor", "1"));
    controller.configuration = &configuration;
    EXPECT_TRUE(callback.securingStitchesLoaded());
    // Clearing the pointer keeps the controller from holding the address of a destroyed
    // configuration at the end of the test.
    controller.configuration = nullptr;
}

} // namespace
