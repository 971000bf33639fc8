#include "ui/uicsrc/cuicsrcmodelptstatusfactory.h"
#include "ui/uicsrc/cuicsrcptuserconfirmationfactory.h"

#include "ui/testing/ccountinglistener.h"
#include "ui/testing/cservicemodelfixture.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <memory>

namespace UICSrc {
namespace {

    using UICI::test::CCountingListener;

    class UICSrcProductionTest : public UICI::test::CServiceModelFixture {
    protected:
        void status(std::int32_t test, bool enabled, std::int32_t value)
        {
            runOn(peer, [=] {
                SRCI::CMsgSRCProductionTestStatus::CMsgSRCProductionTestStatusSender().send(test, enabled, value);
            });
        }
        // Runs the chart's steps of initialise or deinitialise.
        template <class F> void step(F&& work)
        {
            onUi(std::forward<F>(work));
            onUi([] {});
        }
    };

    TEST_F(UICSrcProductionTest, AStatusModelPerTestFollowsItsLastStatusUntilDeinitialisation)
    {
        std::unique_ptr<CUICSrcModelPTStatusFactory> factory;
        CCountingListener listener;
        onUi([&] {
            factory = std::make_unique<CUICSrcModelPTStatusFactory>();
            ASSERT_TRUE(factory->startBehavior(worker.thread.get()));
            EXPECT_TRUE(factory->create());
            EXPECT_EQ(factory->getName(), "CUICSrcModelPTStatusFactory");
        });
        step([&] { factory->initialize(UICI::CUIConfirmationTokenPtr()); });
        status(95, true, 0);
        CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus* model = nullptr;
        onUi([&] {
            model = factory->findStatus(95);
            ASSERT_NE(model, nullptr);
            model->addListener(&listener);
        });
        const struct {
            bool enabled;
            std::int32_t status;
            int told;
            bool selected, active;
        } cases[] = {
            { true, 0, 0, false, false },
            { false, 0, 1, false, false },
            { false, 1, 1, true, false },
            { true, 2, 1, false, true },
            { true, 2, 0, false, true },
        };
        for (const auto& c : cases) {
            status(95, c.enabled, c.status);
            onUi([&] {
                EXPECT_EQ(listener.take(), c.told) << c.enabled << "/" << c.status;
                EXPECT_EQ(model->getValue(), static_cast<float>(c.status));
                EXPECT_EQ(model->isVisible(), c.enabled);
                EXPECT_EQ(model->isSelected(), c.selected);
                EXPECT_EQ(model->isActive(), c.active);
                EXPECT_TRUE(model->isEnabled());
                model->setValue(1.0F);
                EXPECT_EQ(model->getValue(), static_cast<float>(c.status));
            });
        }
        status(98, false, 1);
        onUi([&] {
            EXPECT_EQ(factory->getStatusCount(), 2U);
            model->removeListener(&listener);
            // The screens' own reference survives the factory's.
            model->addRef();
        });
        step([&] { factory->deinitialize(UICI::CUIConfirmationTokenPtr()); });
        status(95, true, 1);
        onUi([&] {
            EXPECT_EQ(factory->getStatusCount(), 1U);
            EXPECT_NE(factory->findStatus(95), model) << "a known test makes a new model";
            EXPECT_EQ(model->getValue(), 2.0F);
            model->release();
            factory.reset();
        });
    }

    TEST_F(UICSrcProductionTest, TheConfirmationKeysShowFromTheLastResponse)
    {
        std::unique_ptr<CUICSrcPTUserConfirmationFactory> factory;
        CCountingListener ok;
        CCountingListener cancel;
        onUi([&] {
            factory = std::make_unique<CUICSrcPTUserConfirmationFactory>();
            EXPECT_TRUE(factory->create());
            EXPECT_EQ(factory->getName(), "CUICSrcPTUserConfirmationFactory");
            factory->getOKModel()->addListener(&ok);
            factory->getCancelModel()->addListener(&cancel);
            EXPECT_FALSE(factory->getOKModel()->isVisible());
            EXPECT_TRUE(factory->getCancelModel()->isVisible());
        });
        const struct {
            std::int32_t response;
            bool ok, cancel;
        } cases[] = {
            { 1, false, false },
            { 2, false, false },
            { 3, true, true },
            { 4, false, true },
            { 0, false, true },
            { INT32_MIN, false, true }, // a script's value outside 0 to 4
            { 3, true, true },
        };
        for (const auto& c : cases) {
            respond(c.response);
            onUi([&] {
                EXPECT_EQ(factory->getOKModel()->isVisible(), c.ok) << c.response;
                EXPECT_EQ(factory->getCancelModel()->isVisible(), c.cancel) << c.response;
                EXPECT_EQ(ok.take(), 1);
                EXPECT_EQ(cancel.take(), 1);
            });
        }
        respond(3);
        onUi([&] {
            EXPECT_EQ(ok.take() + cancel.take(), 0) << "the same response again changes nothing";
            factory->resetConfirmations();
            EXPECT_FALSE(factory->getOKModel()->isVisible());
            EXPECT_TRUE(factory->getCancelModel()->isVisible());
            EXPECT_EQ(ok.take(), 1);
            EXPECT_EQ(cancel.take(), 1);
            factory->resetConfirmations();
            EXPECT_EQ(ok.take() + cancel.take(), 0);
            factory->getOKModel()->removeListener(&ok);
            factory->getCancelModel()->removeListener(&cancel);
        });
        for (std::int32_t runMode = 0; runMode <= 6; ++runMode) {
            announceMode(runMode, 0);
            log.take();
            onUi([&] {
                factory->getOKAction()->execute(nullptr);
                factory->getCancelAction()->execute(nullptr);
            });
            const bool sends = runMode == 2 || runMode == 4;
            const Texts expected = sends ? Texts { "confirmed 0", "confirmed 1" } : Texts {};
            EXPECT_EQ(log.take(), expected) << "run mode " << runMode;
        }
        onUi([&] { factory.reset(); });
    }

} // namespace
} // namespace UICSrc
