/*
 * Drives the embroidery advice dialog against a faked persistence store and checks what its lists,
 * selection and apply action do. Small builders put the advice text together, from parameters
 * through fabrics and technics up to the whole advice. make() stores that text and lets the dialog
 * read it; the tests then choose by list index on the UI worker. A parameter listener and a
 * message box factory record what comes out, and the dialog is taken down before the document it
 * was built with.
 */
#include "ui/uiceby/cuicebysolvaro.h"

#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/iparameterset.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/testing/plaitestsupport.h"
#include "trace/testing/seritestsupport.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uici/cuiparamadapter.h"
#include "ui/uicutil/iuiwinmsgbox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UICEby {
namespace {

    using PARI::test::CSeen;

    PARI::CParameterPtr param(PARI::PARAM_ID id, PARI::CVariant* value)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, value));
    }
    std::string row(const std::string& label)
    {
        return "<Label>\"" + label + "\"</Label><Image>\"\"</Image><Help>\"\"</Help>";
    }
    // The fabric with its parameters as the set writes them.
    std::string fabric(const std::string& label, const std::vector<PARI::CParameterPtr>& parameters)
    {
        PARI::CReadParamSet set;
        for (const PARI::CParameterPtr& parameter : parameters)
            set.addParameterRef(parameter);
        std::string xml;
        PARI::writeObjectAsXmlText(set, xml);
        // Keeps what stands between the end of the opening tag and the last ParameterSet closing
        // tag. The same content is then wrapped again as a Parameters element, with ParameterSet
        // moved into its TYPE.
        const std::size_t open = xml.find('>') + 1;
        const std::size_t close = xml.rfind("</ParameterSet>");
        return "<Element TYPE=\"EbyFabric\">" + row(label) + "<Parameters TYPE=\"ParameterSet\">"
            + xml.substr(open, close - open) + "</Parameters></Element>";
    }
    // A collection announces its size.
    std::string collection(const char* name, const std::vector<std::string>& elements)
    {
        // Two elements give a SIZE of "2 ", with the space inside the quotes. Elements of the
        // wrong type are counted too.
        std::string text = std::string("<") + name + " SIZE=\"" + std::to_string(elements.size()) + " \">";
        for (const std::string& element : elements)
            text += element;
        return text + "</" + name + ">";
    }
    std::string technic(const std::string& label, const std::vector<std::string>& fabrics)
    {
        return "<Element TYPE=\"EbyTechnic\">" + row(label) + collection("Fabrics", fabrics) + "</Element>";
    }
    std::string advice(const std::vector<std::string>& technics)
    {
        return "<EbySolvaro ID=\"1\" VERSION=\"0\">" + collection("Technics", technics) + "</EbySolvaro>";
    }

    // Applying depends on this parameter: in the apply test a fabric without it sends nothing,
    // while one with it sends at least the thread tension. The fixture does not listen for this
    // id, so the name itself is not recorded.
    PARI::CParameterPtr design()
    {
        return param(PARI::SV_EBY_DESIGN_NAME, new PARI::CVariant(std::string("EmbroideryTestDesigns/TestDesign.exp")));
    }
    PARI::CParameterPtr basting() { return param(PARI::EBY_INSERT_BASTING_STITCHES, new PARI::CVariant(1)); }

    // Answers every box with the answer given and records them.
    class CBoxes : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        // Both references point into the fixture, so a test can change the answer between two
        // boxes while the factory stays installed. The factory must therefore be uninstalled
        // before the fixture goes.
        CBoxes(std::vector<std::string>& shown, std::int32_t& answer)
            : mShown(shown)
            , mAnswer(answer)
        {
        }
        std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr&,
            UICUtil::IUIWinMsgBox**, const std::string&) override
        {
            mShown.push_back(std::to_string(type) + " " + text);
            return mAnswer;
        }

    private:
        std::vector<std::string>& mShown;
        std::int32_t& mAnswer;
    };

    class Solvaro : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            if (OSSI::hasInstance())
                OSSI::deleteInstance();
            CParameterMessagesTest::SetUp();
            // The settings are shared between tests, hence the reset here and again in TearDown;
            // otherwise a changed value would reach the next test.
            CUICEbySettings::reset();
            UEPI::IUepMGR::setInstance(new UEPExp::CUepExpMGR());
            ui([this] {
                UICUtil::IUIWinMsgBox::installFactory(new CBoxes(boxes, answer));
                document = new CUICEbyCombinedDesign();
                document->addRef();
                ASSERT_TRUE(document->resolveRelations());
                changes = std::make_unique<PARI::test::COwner>();
                // Changes are recorded for these three ids. A parameter sent under another id does
                // not show up in what apply() returns.
                for (PARI::PARAM_ID id :
                    { PARI::EBY_THREAD_TENSION, PARI::EBY_BOBBIN_WORK_ACTIVATED, PARI::EBY_INSERT_BASTING_STITCHES })
                    changes->listenToParameter(id, true);
            });
            // The dialog was built with the document pointer, so it must go before the document is
            // terminated and released. The factory goes last, so that a box raised on the way
            // still meets the recorder.
            atEnd([this] {
                ui([this] {
                    thing.reset();
                    changes.reset();
                    document->terminate();
                    document->release();
                    UICUtil::IUIWinMsgBox::uninstallFactory();
                });
            });
        }
        void TearDown() override
        {
            CParameterMessagesTest::TearDown();
            // The manager was installed after the base SetUp, so it is deleted after the base
            // TearDown, which still finds it in place.
            UEPI::IUepMGR::deleteInstance();
            CUICEbySettings::reset();
        }
        // Callers capture locals by reference and read the results straight after, so this relies
        // on runOn finishing the work before it returns.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }

        // The advice read from the text, its technic list filled.
        void make(const std::string& text)
        {
            persistence.stored["EbySolvaro"] = text;
            ui([this] {
                thing = std::make_unique<CUICEbySolvaroThing>(document, nullptr);
                ASSERT_TRUE(thing->create());
                ASSERT_TRUE(thing->readConfiguration());
                thing->initialize(UICI::CUIConfirmationTokenPtr());
            });
        }
        CUICEbySolvaroControl& control() { return *thing->getControl(); }
        std::vector<std::string> labels(CUICEbySolvaroGenericList* list)
        {
            std::vector<std::string> out;
            for (CUICEbyGenericValue* item : list->getItems())
                out.push_back(item->getLabel());
            return out;
        }
        // Chooses technic t and fabric f, applies, and answers what was sent.
        std::vector<CSeen> apply(float t, float f)
        {
            // The technic comes first because choosing it fills the fabric list; a fabric index
            // set earlier would be checked against the old list.
            ui([&] {
                control().getTechnicList()->setValue(t);
                control().getFabricList()->setValue(f);
                control().getApplyAction()->doAction(UICI::CUIConfirmationTokenPtr());
            });
            // Changes may reach the listener after doAction has returned, so they are left to
            // settle first. Taking them also empties the record, which lets the apply test compare
            // its cases one by one.
            oxf::test::settle();
            return changes->take();
        }

        PLAI::test::CFakePersistence persistence;
        CUICEbyCombinedDesign* document = nullptr;
        std::unique_ptr<PARI::test::COwner> changes;
        std::unique_ptr<CUICEbySolvaroThing> thing;
        std::vector<std::string> boxes;
        // 0 lets the apply go ahead and 1 stops it, as WithDesignsPresentTheUserIsAskedFirst
        // shows.
        std::int32_t answer = 0;
    };

    TEST_F(Solvaro, TheTechnicsAndTheirFabricsAreReadInFileOrder)
    {
        make(advice({ technic("Embroidery", { fabric("Denim", { design() }), fabric("Felt", {}) }), fabric("Wrong", {}),
            technic("Trapunto", { fabric("Lace", {}) }) }));
        ui([this] {
            // The broken element ends the read: what came before it stays.
            EXPECT_EQ(labels(control().getTechnicList()), (std::vector<std::string> { "Embroidery" }));
            // Reading fills the list but chooses nothing; -1 stands for no choice.
            EXPECT_EQ(control().getTechnicList()->getValue(), -1.0F);
            control().getTechnicList()->setValue(0.0F);
            EXPECT_EQ(labels(control().getFabricList()), (std::vector<std::string> { "Denim", "Felt" }));
            EXPECT_EQ(control().getLevelModel()->getValue(), 1.0F);
            control().getFabricList()->setValue(1.0F);
            EXPECT_EQ(control().getLevelModel()->getValue(), 2.0F);
            EXPECT_EQ(control().getValue(), 0.0F) << "the level is a model of its own";
            EXPECT_EQ(control().getSelection()->getTarget()->getLabel(), "Felt");
            // 2 is the index expected for Embroidery with Felt, not Felt's place in the list,
            // which is 1.
            EXPECT_EQ(control().getSelection()->getIndex(), 2);
            // An index outside the list changes nothing.
            control().getFabricList()->setValue(7.0F);
            EXPECT_EQ(control().getFabricList()->getValue(), 1.0F);
        });
        EXPECT_TRUE(SERI::test::traced(*traces, "Failed to read a ComplexCollection-Item of Technics"));
    }

    // Before a choice the selection stands for nothing: asking it for what
    // it forwards is the caller's fault, each one reported and answered
    // with nothing.
    TEST_F(Solvaro, TheSelectionWithoutATargetAssertsForWhatItForwards)
    {
        make(advice({}));
        ui([this] {
            CUICEbyProxyGenericValue* selection = control().getSelection();
            const std::pair<const char*, std::function<bool()>> asks[] = {
                { "crumb", [selection] { return selection->getBreadCrumb() == nullptr; } },
                { "parameter", [selection] { return !selection->getParameter(PARI::EBY_THREAD_TENSION); } },
                { "index", [selection] { return selection->getIndex() == 0; } },
                { "bitmap", [selection] { return selection->getBitmapProvider() == nullptr; } },
                { "text", [selection] { return selection->getTextProvider() == nullptr; } },
                { "help", [selection] { return selection->getHelpId() == nullptr; } },
            };
            for (const auto& [what, ask] : asks) {
                EXPECT_TRUE(ask()) << what;
                // Taking the assertions leaves none behind, so the count belongs to the question
                // just asked.
                EXPECT_EQ(traces->takeAssertions().size(), 1U) << what;
            }
        });
    }

    TEST_F(Solvaro, WithoutAPersistenceManagerTheListIsEmpty)
    {
        // With the fake unhooked, create and readConfiguration must still succeed, as make()
        // asserts. It is put back so that teardown meets the same state as in the other tests.
        PLAI::IPersistenceMGR::clearInstance(&persistence);
        make("");
        ui([this] { EXPECT_TRUE(control().getTechnicList()->getItems().empty()); });
        PLAI::IPersistenceMGR::setInstance(&persistence);
    }

    TEST_F(Solvaro, ATechniqueWithNoFabricGoesStraightToTheSettings)
    {
        // Punchwork holds the entry No Fabric, which needs no choice: picking the technic selects
        // it and moves on to level 2. Made Up has a single fabric as well, yet stops at level 1,
        // so it is not the count of one that skips the step.
        make(advice({ technic("Punchwork", { fabric("No Fabric", { design() }) }),
            technic("Made Up", { fabric("Odd", {}) }) }));
        ui([this] {
            control().getTechnicList()->setValue(0.0F);
            EXPECT_EQ(control().getLevelModel()->getValue(), 2.0F);
            EXPECT_EQ(control().getFabricList()->getValue(), 0.0F);
            EXPECT_EQ(control().getSelection()->getTarget()->getLabel(), "No Fabric");
            EXPECT_EQ(control().getSelection()->getIndex(), 11);
            CUICEbySolvaroBreadCrumbProxy* crumb = control().getTechnicList()->getBreadCrumbProxy();
            control().getTechnicList()->setValue(1.0F);
            EXPECT_EQ(crumb->getValue(), 0.0F);
            EXPECT_EQ(control().getLevelModel()->getValue(), 1.0F);
        });
    }

    TEST_F(Solvaro, ApplyingSendsTheFabricsParametersAndTheTension)
    {
        const PARI::CParameterPtr tension = param(PARI::EBY_THREAD_TENSION, new PARI::CVariant(0.4F));
        make(advice({ technic("Embroidery",
                          { fabric("Denim", { basting() }), fabric("Felt", { design(), basting() }),
                              fabric("Lace", { design(), basting(), tension }) }),
            technic("BobbinWork", { fabric("Felt", { design() }) }) }));
        struct SCase {
            float technic;
            float fabric;
            std::vector<CSeen> sent;
        };
        // Denim has no design name, so nothing is sent. Felt has no tension of its own and sends
        // 0.275 after its basting, while Lace sends its own 0.4 and no second tension. Under
        // BobbinWork the technic adds the bobbin work switch. The order within a case is compared
        // too.
        const std::vector<SCase> cases = {
            { 0, 0, {} },
            { 0, 1, { { PARI::EBY_INSERT_BASTING_STITCHES, "1 " }, { PARI::EBY_THREAD_TENSION, "2.750000e-01 " } } },
            { 0, 2, { { PARI::EBY_THREAD_TENSION, "4.000000e-01 " }, { PARI::EBY_INSERT_BASTING_STITCHES, "1 " } } },
            { 1, 0, { { PARI::EBY_BOBBIN_WORK_ACTIVATED, "1 " }, { PARI::EBY_THREAD_TENSION, "2.750000e-01 " } } },
        };
        for (const SCase& c : cases)
            EXPECT_EQ(apply(c.technic, c.fabric), c.sent) << c.technic << "/" << c.fabric;
        EXPECT_TRUE(boxes.empty());
    }

    TEST_F(Solvaro, WithDesignsPresentTheUserIsAskedFirst)
    {
        make(advice({ technic("Embroidery", { fabric("Felt", { design() }) }) }));
        ui([this] {
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            stitches->addStitch(0.0F, 0.0F, 0);
            stitches->addStitch(10.0F, 10.0F, 0);
            document->addDesignFromStitches(access, 0, false);
        });
        // Answer 1 must send nothing. Answer 0 sends one change, the tension, because this Felt
        // has a design name and no other parameter.
        answer = 1;
        EXPECT_TRUE(apply(0, 0).empty());
        EXPECT_EQ(boxes, (std::vector<std::string> { "2 htm://m30.htm" }));
        answer = 0;
        EXPECT_EQ(apply(0, 0).size(), 1U);
    }

    TEST_F(Solvaro, TheSettingsPageShowsTheFabricsValuesOrNone)
    {
        make(advice({ technic("Embroidery",
            { fabric("Felt", { basting() }),
                fabric("Lace", { param(PARI::EBY_INSERT_BASTING_STITCHES, nullptr) }) }) }));
        ui([this] {
            // The adapter is fetched before anything is chosen and kept as a pointer. It must show
            // the value of the fabric selected later, and asking again must return the same
            // object.
            UICI::CUIParamAdapter* basting
                = control().getSelection()->getParamAdapter(PARI::EBY_INSERT_BASTING_STITCHES);
            control().getTechnicList()->setValue(0.0F);
            control().getFabricList()->setValue(0.0F);
            EXPECT_EQ(basting->getValue(), 1.0F);
            control().getFabricList()->setValue(1.0F);
            EXPECT_EQ(control().getSelection()->getParamAdapter(PARI::EBY_INSERT_BASTING_STITCHES), basting);
            // Lace lists the parameter without a value, so the 1 that Felt showed must not linger.
            EXPECT_FALSE(control().getSelection()->getParameter(PARI::EBY_INSERT_BASTING_STITCHES).hasValue());
        });
    }

} // namespace
} // namespace UICEby
