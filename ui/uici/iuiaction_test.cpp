/*
 * Checks the reference counting of the action container, and a visibility model that follows
 * parameter 259. The first test keeps a reference of its own to one action, so that it can still
 * read the count after the container has let go. The second creates and releases its model on the
 * worker thread and publishes parameter values in between.
 */
#include "ui/uici/iuiaction.h"
#include "ui/uici/iuiwinadapter.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/uif/cuifmodelcb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class CLogged : public UICI::IUIAction {
public:
    CLogged(std::string& log, const char* name)
        : mLog(log)
        , mName(name)
    {
    }
    void doAction(UICI::CUIConfirmationTokenPtr) override { mLog += mName; }

private:
    std::string& mLog;
    const char* mName;
};

class CWindow : public UICI::IUIWinAdapter {
public:
    void close() override { ++closed; }
    int closed = 0;
};

class CCounter : public UIF::CUIFModelCB {
public:
    void modelChanged() override { ++count; }
    int count = 0;
};

class UiciActionTest : public PARI::test::CParameterMessagesTest {};

TEST_F(UiciActionTest, ContainerRunsItsActionsInOrderAndLetsGoAtItsLastRelease)
{
    std::string log;
    auto* a = new CLogged(log, "a");
    auto* b = new CLogged(log, "b");
    a->addRef();
    // Lives on the stack, so its last release must empty it and not delete it.
    UICI::CUIActionContainer container;
    container.addAction(a);
    container.addAction(b);
    container.addAction(a);
    EXPECT_EQ(container.getActionCount(), 2U) << "an action already present is ignored";
    EXPECT_TRUE(container.create());
    container.execute(nullptr);
    EXPECT_EQ(log, "ab");

    // The wrapper takes the second reference to the container, after the one of create. Terminate
    // brings the count from 2 to 1 and the actions stay; the wrapper's end brings it to 0.
    auto* wrapper = new UICI::CUIActionAction(&container);
    wrapper->addRef();
    wrapper->execute(nullptr);
    EXPECT_EQ(log, "abab") << "the wrapped action runs with no widget";

    container.terminate();
    EXPECT_EQ(container.getActionCount(), 2U) << "the wrapper still holds the container";
    EXPECT_EQ(a->getRefCount(), 2);
    wrapper->release();
    EXPECT_EQ(container.getActionCount(), 0U) << "the last release lets go of the actions";
    EXPECT_EQ(a->getRefCount(), 1);
    a->release();
}

TEST_F(UiciActionTest, CloseActionAndDebugVisibility)
{
    CWindow window;
    window.getCloseAction()->execute(nullptr);
    EXPECT_EQ(window.closed, 1);

    UICI::IUIWinAdapter::CUIModelCheatVisible* model = nullptr;
    CCounter counter;
    runOn(worker, [&] {
        model = UICI::IUIWinAdapter::createDebugVisibleModel();
        model->addRef();
        model->addListener(&counter);
    });
    EXPECT_FALSE(model->isVisible()) << "no welcome text";
    publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(259), new PARI::CVariant("DEBUG "))));
    EXPECT_FALSE(model->isVisible()) << "a trailing blank differs";
    publish(PARI::CParameterPtr(new PARI::CParameter(static_cast<PARI::PARAM_ID>(259), new PARI::CVariant("DEBUG"))));
    EXPECT_TRUE(model->isVisible());
    // Both publications count, also the first one, which left the model invisible.
    EXPECT_EQ(counter.count, 2) << "every change notifies";
    runOn(worker, [&] {
        model->removeListener(&counter);
        model->release();
    });
}

} // namespace
