/*
 * Drives the embroidery state chart with real design and hoop objects and judges it by the active
 * leaf's name, the screen number and one ordered text log. Message receivers and the doubles for
 * the EEPROM, message boxes, endless and shaper helpers write into that log, so a test empties it,
 * takes a step and compares what went out. Work on the control runs on the UI worker's thread, the
 * embroidery module's messages come from a peer thread, and the queues are settled before a result
 * is read. Derived fixtures add snapshot files on disk or in-memory catalogue devices. Set-up and
 * teardown keep a fixed order, because the objects hold pointers to one another and to
 * process-wide instances.
 */
#include "ui/uiceby/cuicebycontrol.h"

#include "embroidery/ebyi/cmsgebymovehooptoposition.h"
#include "embroidery/ebyi/cmsgebyselectedvirtualhoop.h"
#include "embroidery/hgd/choop.h"
#include "embroidery/hgd/choopmgr.h"
#include "embroidery/testing/choopstore.h"
#include "embroidery/uepexp/ccombineddesign.h"
#include "embroidery/uepexp/cuepexpmgr.h"
#include "embroidery/uepi/cboundingbox.h"
#include "embroidery/uepi/citeratoraccess.h"
#include "embroidery/uepi/csimplestitchiterator.h"
#include "embroidery/uepi/icombineddesign.h"
#include "embroidery/uepi/idesign.h"
#include "frame/bti/cbytearray.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "messaging/msbi/imsg.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "oxf/OMThread.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "parameters/testing/paritestsupport.h"
#include "persistence/fsai/iabstractfactory.h"
#include "persistence/fsai/ieepromdevice.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "persistence/sdd/cdevicemgr.h"
#include "persistence/sddi/cdevicecatalogreader.h"
#include "persistence/sddi/cpropertyset.h"
#include "persistence/sddi/ilogicdevice.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cobj2bytestream.h"
#include "trace/testing/seritestsupport.h"
#include "trace/tcsi/ctracearea.h"
#include "trace/tcsi/tracetypes.h"
#include "ui/testing/catalogtesttree.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uiceby/cuiactionebycalibrate.h"
#include "ui/uiceby/cuiactionebycheckdesigncenter.h"
#include "ui/uiceby/cuiactionebycheckdesignoutline.h"
#include "ui/uiceby/cuiactionebygotouserstitch.h"
#include "ui/uiceby/cuiactionebymovehooptodefinedposition.h"
#include "ui/uiceby/cuiactionebyparkmodule.h"
#include "ui/uiceby/cuiactionebyselecthoop.h"
#include "ui/uiceby/cuiactionebyskipstitches.h"
#include "ui/uiceby/cuicebycombineddesign.h"
#include "ui/uiceby/cundoredocontrol.h"
#include "ui/uiceby/cuicebymodelhoop.h"
#include "ui/uiceby/cuicebysettings.h"
#include "ui/uiceby/iuicebyapp.h"
#include "ui/uiceby/iuicebyendlesseby.h"
#include "ui/uiceby/iuicebyshaper.h"
#include "ui/uiceby/iuicebyviewkind.h"
#include "ui/uiceby/uicebytrace.h"
#include "ui/uicutil/casyncthumbnailgenerator.h"
#include "ui/uicutil/cuistoragedevicecatalog.h"
#include "ui/uicutil/iuiwinmsgbox.h"
#include "ui/uif/cuifmodelcb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace UICEby {
namespace {

    using PARI::test::param;

    // What went out and what the doubles were asked, in order.
    class CLog {
    public:
        // Locked because the lines are added while the UI thread works and are read by the test's
        // own thread. The text is built by the caller and moved in, so the lock is held just for
        // the append.
        void add(std::string line)
        {
            std::lock_guard<std::mutex> guard(mLock);
            mLines.push_back(std::move(line));
        }
        // Returns the lines and leaves an empty log in one step under the lock: a line added at
        // the same moment is either in this result or in the next one, but not lost. Tests also
        // call it for the emptying alone, to drop what the set-up logged.
        std::vector<std::string> take()
        {
            std::lock_guard<std::mutex> guard(mLock);
            return std::exchange(mLines, {});
        }
        // Compares whole lines, so "move 100,30" is not found in "move 100,300". Unlike take() it
        // leaves the log as it is, which lets a test ask for several lines in turn; asking after
        // take() finds nothing.
        bool has(const std::string& line)
        {
            std::lock_guard<std::mutex> guard(mLock);
            for (const std::string& l : mLines)
                if (l == line)
                    return true;
            return false;
        }

    private:
        std::mutex mLock;
        std::vector<std::string> mLines;
    };

    // Turns a message of type M into one log line by the function it was given. It keeps a
    // reference to the log, so the log has to outlive the receiver.
    template <class M> class CDirect : public M::Receiver {
    public:
        CDirect(CLog& log, std::function<std::string(const M&)> text)
            : mLog(log)
            , mText(std::move(text))
        {
            // The expected lists mix messages with calls of the doubles, such as "lock 1", "show 7
            // Tulip", "lock 0". That order holds only if a message is written down while it is
            // being sent; a line that waited in a queue would come after the box.
            this->setDirectCall(true);
        }
        void onMessage(const M& message) override { mLog.add(mText(message)); }

    private:
        CLog& mLog;
        std::function<std::string(const M&)> mText;
    };

    // The embroidery messages the control and its actions send.
    struct CSent {
        // The texts made here are compared literally in the tests, so a changed word or blank in
        // one of them has to be changed in the expectations too.
        explicit CSent(CLog& log)
            : running(log,
                [](const EBYI::CMsgEBYRunningIsAllowed& m) { return "running " + std::to_string(m.getIsAllowed()); })
            , stitchData(log,
                  [](const EBYI::CMsgEBYStitchData& m) { return std::string(m.getStitchData() ? "data" : "no data"); })
            , moveAndSet(log,
                  [](const EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex& m) {
                      // The stitch index comes last, after a blank and "#", because tests look for
                      // the end of the line without knowing the position. With the blank included,
                      // the ending " #1" does not match a line that ends in " #11".
                      return "goto " + std::to_string(m.getPositionX()) + "," + std::to_string(m.getPositionY()) + " #"
                          + std::to_string(m.getStitchIndex());
                  })
            , move(log,
                  [](const EBYI::CMsgEBYMoveHoopToPosition& m) {
                      // moveTo() of the fixture builds the same text from a pair of coordinates;
                      // the two have to stay alike.
                      return "move " + std::to_string(m.getPositionX()) + "," + std::to_string(m.getPositionY());
                  })
            , defined(log,
                  [](const EBYI::CMsgEBYMoveHoopToDefinedPosition& m) {
                      return "defined " + std::to_string(m.getPositionId());
                  })
            , detect(log, [](const EBYI::CMsgEBYDetectHoop&) { return std::string("detect"); })
            , calibrate(log, [](const EBYI::CMsgEBYCalibrateModule&) { return std::string("calibrate"); })
            , park(log, [](const EBYI::CMsgEBYMoveModuleToParkPosition&) { return std::string("park"); })
            , lock(log, [](const MACI::CMsgMACLockSystemMode& m) { return "lock " + std::to_string(m.mLock); })
            , box(log, [](const UICI::CMsgUICMessageBoxShow& m) {
                // "box" stands for a message box asked for by message, which gives no answer back.
                // A box that makes its caller wait for an answer is logged by CBoxes as "show", so
                // the two can be told apart in the log.
                return "box " + std::to_string(m.mBoxType) + " " + m.mText;
            })
            , virtualHoop(log,
                  [](const EBYI::CMsgEBYSelectedVirtualHoop& m) {
                      return "virtual hoop " + std::to_string(m.getObjectId());
                  })
        {
        }
        CDirect<EBYI::CMsgEBYRunningIsAllowed> running;
        CDirect<EBYI::CMsgEBYStitchData> stitchData;
        CDirect<EBYI::CMsgEBYMoveHoopToPositionAndSetStitchIndex> moveAndSet;
        CDirect<EBYI::CMsgEBYMoveHoopToPosition> move;
        CDirect<EBYI::CMsgEBYMoveHoopToDefinedPosition> defined;
        CDirect<EBYI::CMsgEBYDetectHoop> detect;
        CDirect<EBYI::CMsgEBYCalibrateModule> calibrate;
        CDirect<EBYI::CMsgEBYMoveModuleToParkPosition> park;
        CDirect<MACI::CMsgMACLockSystemMode> lock;
        CDirect<UICI::CMsgUICMessageBoxShow> box;
        CDirect<EBYI::CMsgEBYSelectedVirtualHoop> virtualHoop;
    };

    // Writes the calls down and changes no design, so the endless screens can be entered and left
    // with an empty document. What the test sees is which of the calls the chart made on the way.
    class CEndless : public IUICEbyEndlessEby {
    public:
        explicit CEndless(CLog& log)
            : mLog(log)
        {
        }
        void restoreSnapshot() override { mLog.add("endless restore"); }
        void discardSnapshot() override { mLog.add("endless discard"); }
        void createRepeats() override { mLog.add("endless repeats"); }
        void addMarkers() override { mLog.add("endless markers"); }
        void selectReferenceLinkPoint(std::int32_t type) override { mLog.add("endless link " + std::to_string(type)); }

    private:
        CLog& mLog;
    };

    // Installed as the process-wide shaper for the time of a test. It shapes nothing; the chart
    // moves on through its events alone, and the number given to endShaping() is kept in the line
    // for comparison.
    class CShaper : public IUICEbyShaper {
    public:
        explicit CShaper(CLog& log)
            : mLog(log)
        {
        }
        void startShaping() override { mLog.add("shaper start"); }
        void endShaping(std::int32_t kind) override { mLog.add("shaper end " + std::to_string(kind)); }

    private:
        CLog& mLog;
    };

    class CDrawer : public IUICEbyViewKind {
    public:
        // Keeps the latest kind, not a history; -1 means that the control has not set one yet.
        void setViewKind(std::int32_t kind) override { viewKind = kind; }
        std::int32_t viewKind = -1;
    };

    // Header word 14 as the test sets it; -2 reads as a failure.
    class CEeprom : public FSAI::IEepromDevice {
    public:
        explicit CEeprom(CLog& log)
            : mLog(log)
        {
        }
        bool readHeaderWord(std::int32_t index, std::uint32_t& value) override
        {
            // Another index and the word -2 both give a failure, and a failure leaves no line in
            // the log. "eeprom read" therefore stands for a read that succeeded.
            if (index != 14 || word == -2)
                return false;
            mLog.add("eeprom read");
            // The word travels as unsigned: -1 becomes 4294967295 here, and the cast in
            // writeHeaderWord() turns that back into -1.
            value = static_cast<std::uint32_t>(word);
            return true;
        }
        bool writeHeaderWord(std::int32_t index, std::uint32_t value) override
        {
            // Logged before the index is looked at, so a write to a wrong word shows up as well.
            // The value is printed signed: clearing the stitch reads "eeprom write 14=-1".
            mLog.add("eeprom write " + std::to_string(index) + "=" + std::to_string(static_cast<std::int32_t>(value)));
            if (index == 14)
                word = static_cast<std::int32_t>(value);
            return true;
        }
        // The remaining operations answer false: this double carries header word 14 and nothing
        // else.
        bool readParamData(std::string&) override { return false; }
        bool readSerialNumber(std::uint32_t&) override { return false; }
        bool readServiceData(std::int32_t, std::string&, std::int32_t) override { return false; }
        bool readStitchCounterAndOperatingTime(FSAI::CStitchCounterAndOperatingTime&) override { return false; }
        bool writeParamData(const std::string&) override { return false; }
        bool writeSerialNumber(std::uint32_t) override { return false; }
        bool writeServiceData(std::int32_t, const std::string&) override { return false; }
        bool writeStitchCounterAndOperatingTime(const FSAI::CStitchCounterAndOperatingTime&, bool) override
        {
            return false;
        }

        // -1 means that there is no stitch to resume at, so a test that doesn't touch the word
        // starts without an interrupted stitch-out.
        std::int32_t word = -1;

    private:
        CLog& mLog;
    };

    // Answers the boxes from a script (0 when it runs out) and records them;
    // a step may run while the box is up.
    class CBoxes : public UICUtil::IUIWinMsgBox::IFactory {
    public:
        // The script and the hook are taken by reference from the fixture. The factory is
        // installed once in SetUp(), and a test can still set new answers before each box.
        CBoxes(CLog& log, std::deque<std::int32_t>& answers, std::function<void(const PARI::CParameterPtr&)>& whileUp)
            : mLog(log)
            , mAnswers(answers)
            , mWhileUp(whileUp)
        {
        }
        std::int32_t createAndShow(std::int32_t type, const std::string& text, const PARI::CParameterPtr& value,
            UICUtil::IUIWinMsgBox**, const std::string&) override
        {
            // " +value" tells that a parameter came with the box, such as an entry's picture or
            // the stitch number to edit. The line is written before the hook runs, so what the
            // hook causes is logged after it.
            mLog.add("show " + std::to_string(type) + " " + text + (value ? " +value" : ""));
            // The hook is taken out before it is called. It thus runs for one box, and a box
            // opened from within the hook would not start it again.
            if (mWhileUp)
                std::exchange(mWhileUp, {})(value);
            // An unscripted box answers 0, which is the confirming answer in the tests for
            // deleting, overwriting and entering a stitch number. A test that wants a refusal has
            // to script the 1.
            if (mAnswers.empty())
                return 0;
            const std::int32_t answer = mAnswers.front();
            mAnswers.pop_front();
            return answer;
        }

    private:
        CLog& mLog;
        std::deque<std::int32_t>& mAnswers;
        std::function<void(const PARI::CParameterPtr&)>& mWhileUp;
    };

    // Counts the design changes the chart takes.
    class CCountingControl : public CUICEbyControl {
    public:
        using CUICEbyControl::CUICEbyControl;
        OMTakeResult consumeEvent(OMEvent& ev) override
        {
            // Counting comes before the base class is asked, so an event is counted when it is
            // delivered, even if the active state does not react to it. The casts to the event's
            // type are allowed because the id was compared first.
            if (ev.getId() == evUICEbyDesignChanged::kId)
                ++designChanges;
            if (ev.getId() == evUICEbyAddBastingStitches::kId)
                bastingEvents.push_back(static_cast<evUICEbyAddBastingStitches&>(ev).mAlongHoop);
            if (ev.getId() == evUICEbyRemoveBastingStitches::kId)
                bastingEvents.push_back(-1);
            if (ev.getId() == evUICEbyEscape::kId)
                ++escapes;
            return CUICEbyControl::consumeEvent(ev);
        }
        // These counters have no lock. They grow on the UI thread while events are taken, and the
        // tests read them between steps, when the queue has been worked off.
        int designChanges = 0;
        int escapes = 0;
        // The along-hoop flag of each basting event, -1 for a removal.
        std::vector<std::int32_t> bastingEvents;
    };

    // The announcements of the presser feet, as their text.
    class CFeetLog : public PARI::CParameterMsgReceiver<PARI::CMsgPARParameterChanged> {
    public:
        CFeetLog()
        {
            // Delivered directly so that the announcements are recorded in the order they are
            // made, one entry per announcement even when the text is the same as before.
            setDirectCall(true);
            listenToParameter(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, true);
        }
        void onMessage(const PARI::CMsgPARParameterChanged& message) override
        {
            // A parameter without a value is recorded as "none", which keeps it apart from a
            // defined but empty list, recorded as "".
            const PARI::CVariant* value = PARI::definedValue(message.getParameter());
            published.push_back(value != nullptr ? value->getString() : std::string("none"));
        }
        std::vector<std::string> published;
    };

    // Reports 2147483647 free stitches, so no design built here meets that limit; the largest ones
    // have 1600.
    class CTestUepMGR : public UEPExp::CUepExpMGR {
    public:
        std::int32_t getFreeStitchCount() override { return std::numeric_limits<std::int32_t>::max(); }
    };

    class EbyControl : public PARI::test::CParameterMessagesTest {
    protected:
        // The first half takes away what an earlier test may have left in process-wide instances:
        // the operating-system layer, the hoop manager, the condition registry, the last system
        // mode and the settings. The second half installs this test's own hoops and doubles, all
        // before a control exists that could ask for them.
        void SetUp() override
        {
            if (OSSI::hasInstance())
                OSSI::deleteInstance();
            CParameterMessagesTest::SetUp();
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            HGD::CHoopMgr::resetInstance();
            CCVI::CMsgCCVConditionItemStateChanged::resetRegistry();
            MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
            CUICEbySettings::reset();
            UEPI::IUepMGR::setInstance(new CTestUepMGR());
            store = std::make_unique<HGD::test::CHoopStore>();
            // The first number is the hoop type the module reports in status(): 102 is the medium
            // hoop of 1000 by 1000. The hoops differ in size so that the same design can lie at
            // different places in them.
            putHoop(101, "Small", 1, 500, 500);
            putHoop(102, "Medium", 2, 1000, 1000);
            putHoop(103, "Large", 3, 1500, 2000);
            // The fixture keeps the EEPROM and deletes it in TearDown(); the tests change its word
            // through this pointer.
            eeprom = new CEeprom(log);
            FSAI::IEepromDevice::registerInstance(eeprom);
            UICUtil::IUIWinMsgBox::installFactory(new CBoxes(log, answers, whileUp));
            IUICEbyShaper::setInstance(&shaper);
            // Registered for the end of the test, so that a test needn't tear its control down
            // itself. One that has already done so, in order to build a second control, loses
            // nothing: the call returns at once when there is no control.
            atEnd([this] { tearDownControl(); });
        }
        void TearDown() override
        {
            // The base class goes first and the doubles after it. The box factory, the shaper and
            // the EEPROM are process-wide, so they stay in place until the work of the test has
            // ended.
            CParameterMessagesTest::TearDown();
            UICUtil::IUIWinMsgBox::uninstallFactory();
            IUICEbyShaper::setInstance(nullptr);
            delete eeprom;
            UEPI::IUepMGR::deleteInstance();
            HGD::CHoopMgr::resetInstance();
            store.reset();
            MSBI::IMsgBusMGR::clearInstance(&busManager);
            CUICEbySettings::reset();
        }

        // Makes a rectangular hoop from (0, 0) to (width, height) with its centre at half of both.
        // The large hoop, 1500 by 2000, has its centre at (750, 1000).
        void putHoop(
            std::uint16_t key, const char* name, std::uint32_t hardwareId, std::int16_t width, std::int16_t height)
        {
            HGD::CHoop hoop(key);
            hoop.setHoopName(name);
            hoop.setHardwareId(hardwareId);
            // One foot with an empty name, which is not the same as a hoop without feet.
            hoop.setPresserFootNames({ "" });
            hoop.setBasic(1);
            hoop.setSize(HGD::CPoint(width, height));
            hoop.setHoopCentre(
                HGD::CPoint(static_cast<std::int16_t>(width / 2), static_cast<std::int16_t>(height / 2)));
            // Sets the hoop's area to the full rectangle, so a stitch beyond its width, such as x
            // = 1100 in the medium hoop, lies outside.
            HGD::test::setRectangle(hoop, 0, 0, width, height);
            store->put(hoop);
        }

        // Builds and starts everything on the UI thread; the chart is then
        // active.
        void makeControl(bool withDesign = false, bool twoDesigns = false, std::function<void()> beforeControl = {})
        {
            // The build order follows who needs whom: the receivers first, so that nothing sent
            // goes unlogged, then the document with its designs, the hoop model, and at last the
            // control, which is given both.
            ui([this, withDesign, twoDesigns, &beforeControl] {
                sent = std::make_unique<CSent>(log);
                document = new CUICEbyCombinedDesign();
                // This reference is the fixture's own; tearDownControl() gives it back with
                // release().
                document->addRef();
                ASSERT_TRUE(document->resolveRelations());
                if (withDesign)
                    addDesign(100, 100, 400, 300);
                if (twoDesigns)
                    addDesign(150, 150, 300, 250);
                hoop = new CUICEbyModelHoop();
                ASSERT_TRUE(hoop->create());
                ASSERT_TRUE(hoop->startBehavior(worker.thread.get()));
                hoop->initialize(UICI::CUIConfirmationTokenPtr());
                // The document learns of the hoop model before the hook below runs, since the hook
                // may place a design on a hoop.
                document->setHoopModel(hoop);
                // The hook runs when the document and the hoop model are ready but no control
                // exists. What the chart looks at when it starts, such as a snapshot on disk or a
                // design in the document, has to be prepared here; after start() the first choice
                // has been made.
                if (beforeControl)
                    beforeControl();
                control = new CCountingControl(document, hoop, &endless);
                control->setDrawer(&drawer);
                ASSERT_TRUE(control->create());
                // Registered before the start, so the count already includes the changes made
                // while starting. Tests compare with a count they took earlier and not with zero.
                control->addListener(&modeListener);
                ASSERT_TRUE(control->startBehavior(worker.thread.get()));
                control->initialize(UICI::CUIConfirmationTokenPtr());
                control->start();
            });
            // When this returns, the chart has made its first transitions, and the tests can ask
            // for the state at once.
            oxf::test::settle();
        }
        // Sews the rectangle's four corners once per round: the default of 4 rounds gives 16
        // stitches, 400 rounds give 1600. The coordinates are those handed in; ask box() for the
        // place after a hoop has been chosen.
        void addDesign(
            std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY, std::int32_t rounds = 4)
        {
            auto* stitches = new UEPI::CSimpleStitchIterator();
            UEPI::CIteratorAccess<UEPI::IStitchIterator*> access(stitches);
            for (std::int32_t i = 0; i < rounds; ++i) {
                stitches->addStitch(static_cast<float>(minX), static_cast<float>(minY), 0);
                stitches->addStitch(static_cast<float>(maxX), static_cast<float>(minY), 0);
                stitches->addStitch(static_cast<float>(maxX), static_cast<float>(maxY), 0);
                stitches->addStitch(static_cast<float>(minX), static_cast<float>(maxY), 0);
            }
            document->addDesignFromStitches(access, 0, false);
        }
        // Ends the objects in stages, with the queues settled in between so that events posted by
        // one stage are taken while their receiver still exists. The control goes first, because
        // it uses the document and the hoop model; the hoop model goes after the document, which
        // was given a pointer to it.
        void tearDownControl()
        {
            // No control means that this has been done already, or that the test built none.
            if (control == nullptr)
                return;
            ui([this] {
                control->removeListener(&modeListener);
                control->deinitialize(UICI::CUIConfirmationTokenPtr());
            });
            oxf::test::settle();
            ui([this] { control->terminate(); });
            oxf::test::settle();
            ui([this] {
                hoop->deinitialize(UICI::CUIConfirmationTokenPtr());
                document->terminate();
                document->release();
            });
            oxf::test::settle();
            ui([this] {
                hoop->terminate();
                // The receivers go last and on the UI thread, where they were made, so messages
                // sent during the teardown still find them.
                sent.reset();
            });
            // The control was ended by terminate() and is not deleted here. Clearing the pointer
            // is what makes a second call return early.
            control = nullptr;
        }
        // Returns after the work has been done. The callers rely on it: they pass lambdas that
        // fill local variables by reference and read them on the next line.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
        // The box of the whole document, where the hoop choice placed it.
        UEPI::CBoundingBox box()
        {
            UEPI::CBoundingBox b;
            ui([&] { document->getDesignBoundingBox(nullptr, b); });
            return b;
        }
        static std::string moveTo(std::int32_t x, std::int32_t y)
        {
            return "move " + std::to_string(x) + "," + std::to_string(y);
        }
        // Runs a step on the UI thread and lets the chart take what it posted.
        void step(const std::function<void(CUICEbyControl&)>& work)
        {
            // Taking the events has to wait for settle(), outside the UI thread's work. Two posts
            // within one step therefore both stand in the queue before the chart sees the first,
            // which the coalescing test makes use of.
            ui([this, &work] { work(*control); });
            oxf::test::settle();
        }
        // The name is copied into a string on the UI thread. It is the innermost active state's
        // name without its class prefix, so outer states do not show in the comparisons.
        std::string state()
        {
            std::string name;
            ui([&] { name = control->getActiveStateName(); });
            return name;
        }
        std::int32_t mode()
        {
            std::int32_t shown = 0;
            ui([&] { shown = control->getMode(); });
            return shown;
        }
        // Plays the module's hoop report. hoopType is a key given to putHoop(); in the tests
        // moving = 1 lets the hoop move and 2 refuses it. The report is sent from the peer thread,
        // so it reaches the control as a message from outside and not as a call.
        void status(std::uint16_t hoopType, std::int32_t moving, std::int32_t x = 0, std::int32_t y = 0)
        {
            runOn(peer, [=] {
                EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender sender;
                sender.send(hoopType, moving, x, y);
            });
            oxf::test::settle();
        }
        // Plays the module's report that it has stopped. The test of the stop reasons lists which
        // state each number leads to; an unlisted number is passed on as it is.
        void stopped(std::int32_t reason)
        {
            runOn(peer, [=] {
                EBYI::CMsgEBYStitchingStopped::CMsgEBYStitchingStoppedSender sender;
                sender.send(reason);
            });
            oxf::test::settle();
        }
        // The index is unsigned, as in the message, so a test can send values that turn negative
        // when they are read as 32-bit signed numbers.
        void stitching(std::uint32_t index, std::int32_t layerTime = 0, std::int32_t totalTime = 0)
        {
            runOn(peer, [=] {
                EBYI::CMsgEBYStitchingStatus::CMsgEBYStitchingStatusSender sender;
                sender.send(index, 0U, layerTime, totalTime);
            });
            oxf::test::settle();
        }
        void started()
        {
            runOn(peer, [] {
                EBYI::CMsgEBYStitchingStarted::CMsgEBYStitchingStartedSender sender;
                sender.send();
            });
            oxf::test::settle();
        }
        // From editDesign with a design and the medium hoop attached to the
        // stitch-out's first idle state.
        void intoStitchOut()
        {
            // Asking for the stitch-out first leads to detectingHoop, where the chart waits for a
            // hoop. The report of the medium hoop at its centre (500, 500) then lets it go on to
            // the stopped screen. With an empty document the first step would stay in editDesign.
            step([](CUICEbyControl& c) { c.postStitchOut(); });
            ASSERT_EQ(state(), "detectingHoop");
            status(102, 1, 500, 500);
            oxf::test::settle();
        }

        UICI::test::CBusMGR busManager;
        std::unique_ptr<HGD::test::CHoopStore> store;
        // Declared before the doubles that keep a reference to it, so it is built before them and
        // destroyed after them.
        CLog log;
        std::unique_ptr<CSent> sent;
        CEndless endless { log };
        CShaper shaper { log };
        CDrawer drawer;
        CEeprom* eeprom = nullptr;
        // Taken from the front, one per box. Tests assign a new list for each case instead of
        // appending, so an answer left over from a box that was not shown cannot reach the next
        // case.
        std::deque<std::int32_t> answers;
        std::function<void(const PARI::CParameterPtr&)> whileUp;
        UICI::test::CCountingListener modeListener;
        // Plain pointers without ownership in the fixture's destructor: tearDownControl() ends the
        // three objects, and makeControl() sets the pointers anew.
        CUICEbyCombinedDesign* document = nullptr;
        CUICEbyModelHoop* hoop = nullptr;
        CCountingControl* control = nullptr;
    };

    // Covers both ways to have no stitch: a stored -1 and a word that cannot be read. Both have to
    // give the selection and the resume value -1.
    TEST_F(EbyControl, AnEmptyDocumentWithoutResumeStitchShowsTheSelection)
    {
        for (std::int32_t word : { -1, -2 }) {
            // Set before makeControl(), because the word is read while the chart starts.
            eeprom->word = word;
            makeControl();
            EXPECT_EQ(state(), "newDesign_select") << word;
            EXPECT_EQ(mode(), 0) << word;
            ui([&] {
                EXPECT_EQ(control->getResumeStitch(), -1) << word;
                // Pins the number of state objects, the root included. Whoever adds or removes a
                // state has to change this number.
                EXPECT_EQ(control->getStateCount(), 77);
            });
            // Taken down here so that the second word meets a newly started control.
            tearDownControl();
        }
    }

    TEST_F(EbyControl, TheModeEventSetsTheScreenAndTheValueNotifiesOnlyOnAChange)
    {
        makeControl();
        // Starting has already told the listener of the first screen, hence the comparison with
        // this count. The action's 9 adds one notification; setting 9 again adds none, because the
        // value has not changed.
        const int before = modeListener.count;
        step([](CUICEbyControl& c) { c.createActionSetMode(9)->execute(nullptr); });
        EXPECT_EQ(mode(), 9);
        EXPECT_EQ(modeListener.count, before + 1);
        step([](CUICEbyControl& c) { c.setMode(9); });
        EXPECT_EQ(modeListener.count, before + 1);
    }

    TEST_F(EbyControl, TheDesignScreensFollowTheirTransitions)
    {
        // Made without a design on purpose: some rows depend on the empty document, such as the
        // refused stitch-out and the shaper's OK that has nothing to recalculate.
        makeControl();
        struct Row {
            const char* what;
            std::function<void(CUICEbyControl&)> act;
            const char* state;
            std::int32_t mode;
        };
        // The rows are one walk, so their order matters: a row begins in the state the row before
        // it ended in. The escape from createDesign_deleteDesign, for example, gives findByNumber
        // and screen 1, because deleting was entered from there; entered from the list it would
        // have to return to the list.
        const Row rows[] = {
            { "number entry", [](CUICEbyControl& c) { c.postSelectDesignByNumber(); }, "newDesign_findByNumber", 1 },
            { "back to the list", [](CUICEbyControl& c) { c.postEscape(); }, "newDesign_select", 0 },
            { "to editing", [](CUICEbyControl& c) { c.postEscape(); }, "editDesign", 6 },
            { "no design: no stitch-out", [](CUICEbyControl& c) { c.postStitchOut(); }, "editDesign", 6 },
            { "add", [](CUICEbyControl& c) { c.postAddDesign(); }, "select", 0 },
            { "add by number", [](CUICEbyControl& c) { c.postSelectDesignByNumber(); }, "findByNumber", 1 },
            { "delete from the selection", [](CUICEbyControl& c) { c.postDeleteDesign(); }, "createDesign_deleteDesign",
                4 },
            { "escape: the sub-state before", [](CUICEbyControl& c) { c.postEscape(); }, "findByNumber", 1 },
            { "edit", [](CUICEbyControl& c) { c.postEditDesign(); }, "editDesign", 6 },
            { "no catalogue: saving escapes", [](CUICEbyControl& c) { c.postSaveDesign(); }, "editDesign", 6 },
            { "thread brand", [](CUICEbyControl& c) { c.postChangeThreadBrand(); }, "changeThreadBrand", 22 },
            { "escape", [](CUICEbyControl& c) { c.postEscape(); }, "editDesign", 6 },
            { "stitch settings", [](CUICEbyControl& c) { c.postChangeStitchSettings(); }, "change", 24 },
            { "settings: OK recalculates and returns", [](CUICEbyControl& c) { c.postOK(); }, "editDesign", 6 },
            { "endless", [](CUICEbyControl& c) { c.postEndlessEbyFillHoop(); }, "endlessPrepare", 27 },
            { "endless escape", [](CUICEbyControl& c) { c.postEscape(); }, "editDesign", 6 },
            { "shaper", [](CUICEbyControl& c) { c.postStartShaper(); }, "init", 6 },
            { "shaper OK: nothing to recalculate", [](CUICEbyControl& c) { c.postOK(); }, "doShaping", 32 },
            { "shaper escape", [](CUICEbyControl& c) { c.postEscape(); }, "editDesign", 6 },
            { "check outline", [](CUICEbyControl& c) { c.postCheckDesignOutline(); }, "detectHoop", 10 },
            { "no hoop", [](CUICEbyControl& c) { c.onNoHoopAttached(); }, "editDesign", 6 },
            { "test designs", [](CUICEbyControl& c) { c.postSelectTestDesign(); }, "newDesign_select", 0 },
        };
        for (const Row& row : rows) {
            step(row.act);
            EXPECT_EQ(state(), row.state) << row.what;
            EXPECT_EQ(mode(), row.mode) << row.what;
        }
        // The log is taken once, after the whole walk, and searched as often as needed. The checks
        // below ask whether a call was made at some point, not in which row.
        const std::vector<std::string> told = log.take();
        auto has = [&told](const std::string& line) { return std::find(told.begin(), told.end(), line) != told.end(); };
        EXPECT_TRUE(has("endless restore"));
        EXPECT_TRUE(has("endless discard"));
        EXPECT_TRUE(has("shaper start"));
        EXPECT_TRUE(has("shaper end 3"));
        EXPECT_TRUE(has("detect"));
        EXPECT_EQ(drawer.viewKind, 0);
    }

    TEST_F(EbyControl, ClearingTheResumeStitchTouchesTheEepromOnlyWhenOneIsSet)
    {
        // With a design and no stored stitch the control holds -1 itself, so clearing has nothing
        // to do and must not touch the EEPROM at all.
        eeprom->word = -1;
        makeControl(true);
        ASSERT_EQ(state(), "editDesign");
        log.take();
        step([](CUICEbyControl& c) { c.clearResumeStitch(); });
        EXPECT_EQ(log.take(), std::vector<std::string>()) << "-1: no EEPROM access";

        // Leaving a stitch-out keeps its stitch as the one to resume at.
        for (const std::int32_t word : { 7, -1 }) {
            intoStitchOut();
            stitching(5);
            step([](CUICEbyControl& c) { c.postEditDesign(); });
            ASSERT_EQ(state(), "editDesign");
            ui([this] { EXPECT_EQ(control->getResumeStitch(), 5); });
            // The control holds 5 by now, and the EEPROM gets another word. That shows what
            // decides about the write: a stored 7 is read and overwritten with -1, while a stored
            // -1 is read and left alone. In both rounds the control's own value ends at -1.
            eeprom->word = word;
            log.take();
            step([](CUICEbyControl& c) { c.clearResumeStitch(); });
            const std::vector<std::string> expected = word >= 0
                ? std::vector<std::string> { "eeprom read", "eeprom write 14=-1" }
                : std::vector<std::string> { "eeprom read" };
            EXPECT_EQ(log.take(), expected) << word;
            ui([this] { EXPECT_EQ(control->getResumeStitch(), -1); });
        }
    }

    TEST_F(EbyControl, MovingTheHoopWhileEditingFollowsItsParameter)
    {
        makeControl(true);
        // A hoop has to be attached, or there would be nothing to send to a position.
        status(102, 1, 0, 0);
        ASSERT_EQ(state(), "editDesign");
        log.take();
        publish(param(PARI::EBY_MOVE_HOOP_WHILE_EDITING, false));
        EXPECT_TRUE(log.has("defined 3"));
        log.take();
        publish(param(PARI::EBY_MOVE_HOOP_WHILE_EDITING, true));
        EXPECT_FALSE(log.has("defined 3")) << "true follows the current stitch";
        // The same parameter is published in a neighbouring state: there it must not move the
        // hoop.
        step([](CUICEbyControl& c) { c.postChangeThreadBrand(); });
        ASSERT_EQ(state(), "changeThreadBrand");
        log.take();
        publish(param(PARI::EBY_MOVE_HOOP_WHILE_EDITING, false));
        EXPECT_FALSE(log.has("defined 3")) << "only while editing";
    }

    TEST_F(EbyControl, DesignChangesCoalesceWhileOneWaits)
    {
        makeControl(true);
        ASSERT_EQ(state(), "editDesign");
        const int before = control->designChanges;
        // Both changes are reported within one piece of UI work, so the chart cannot take the
        // first before the second arrives. The second finds one waiting and posts nothing, and the
        // count grows by 1. The next step reports a change after the queue was emptied, so that
        // one gets an event of its own.
        step([](CUICEbyControl& c) {
            c.onDesignChanged(false, 0);
            c.onDesignChanged(true, 1);
        });
        EXPECT_EQ(control->designChanges, before + 1) << "two changes while one waits: one event";
        step([](CUICEbyControl& c) { c.onDesignChanged(false, 0); });
        EXPECT_EQ(control->designChanges, before + 2) << "after the chart took it: another";
    }

    TEST_F(EbyControl, TheNearestCornerKeepsTheEarlierOnTiesAndTakesTheCentreOnlyWhenNearer)
    {
        makeControl(true);
        // Comes before the box is read, because choosing the hoop moves the design.
        status(102, 1, 0, 0);
        step([](CUICEbyControl& c) { c.postPositionDesign(); });
        ASSERT_EQ(state(), "detectHoop");
        const UEPI::CBoundingBox b = box();
        const std::int32_t midX = b.getCenterX();
        const std::int32_t midY = b.getCenterY();
        // Distances for a box of 300 by 200, squared: in the first case both top corners lie 150
        // across and 400 down, 22500 + 160000 = 182500, against 250000 to the centre, so the tie
        // decides and the earlier corner, top-left, is kept. In the second the centre is 1 away
        // and the nearest corner 32301. In the third the bottom-right corner is 2 away.
        struct Case {
            const char* what;
            std::int32_t x, y;
            std::string move;
        } cases[] = {
            { "between the two top corners", midX, b.maxY + 400, moveTo(b.minX, b.maxY) },
            { "the centre, strictly nearer", midX, midY + 1, moveTo(midX, midY) },
            { "the bottom-right corner", b.maxX + 1, b.minY - 1, moveTo(b.maxX, b.minY) },
        };
        for (const Case& c : cases) {
            ui([&] {
                // Position, emptying of the log and the call stand in one piece of UI work, so no
                // queued event can change the position or add a line in between.
                hoop->setHoopPosition(c.x, c.y);
                log.take();
                control->moveHoopToNearestDesignCorner();
            });
            oxf::test::settle();
            EXPECT_TRUE(log.has(c.move)) << c.what;
            log.take();
        }

        // In the large hoop from its far corner: the top-left distance is
        // capped at 1000000, so no corner further than that wins.
        status(103, 1, 1500, 0);
        const UEPI::CBoundingBox l = box();
        // A corner of the hoop whose way to the top-left exceeds the cap
        // while every other target lies beyond the cap but nearer.
        auto squared = [](std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
            // Computed in 64 bits and left squared: only the order of the distances matters, and
            // the cap of 1000000 is a squared distance as well.
            return (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
        };
        std::int32_t px = -1;
        std::int32_t py = -1;
        // Tries four points just inside the hoop's corners, since the test does not fix where the
        // hoop choice put the design. If the box lay at 600 to 900 and 900 to 1100, the point (1,
        // 1) would serve: 1566602 to the top-left, 1167002 to the nearest other target. By plain
        // distance the other would win; with the top-left counted as 1000000 it does not.
        for (const auto& [x, y] :
            { std::pair { 1, 1 }, std::pair { 1499, 1 }, std::pair { 1, 1999 }, std::pair { 1499, 1999 } }) {
            const std::int64_t topLeft = squared(x, y, l.minX, l.maxY);
            const std::int64_t others = std::min({ squared(x, y, l.maxX, l.maxY), squared(x, y, l.minX, l.minY),
                squared(x, y, l.maxX, l.minY), squared(x, y, l.getCenterX(), l.getCenterY()) });
            if (topLeft > 1000000 && others > 1000000 && others < topLeft) {
                px = x;
                py = y;
                break;
            }
        }
        // Still -1 when none of the points fits the condition; the case could then not be tested
        // and the test stops here.
        ASSERT_GE(px, 0);
        ui([&] {
            hoop->setHoopPosition(px, py);
            log.take();
            control->moveHoopToNearestDesignCorner();
        });
        oxf::test::settle();
        EXPECT_TRUE(log.has(moveTo(l.minX, l.maxY)));
    }

    TEST_F(EbyControl, StopReasonsChooseTheirStop)
    {
        makeControl(true);
        // Reason 6 is listed twice because there the answer to the box decides: 0 stops, 1 skips
        // on. The reasons 7 and 99 must change nothing, so the state stays "running".
        struct Case {
            std::int32_t reason;
            std::int32_t answer;
            const char* state;
        } cases[] = {
            { 0, 0, "designFinished" },
            { 1, 0, "designFinished" },
            { 2, 0, "beginSecured" },
            { 3, 0, "stitchStopped" },
            { 4, 0, "skippingStitches" },
            { 5, 0, "nextStitchOutOfHoop" },
            { 6, 0, "stitchStopped" },
            { 6, 1, "skippingStitches" },
            { 7, 0, "running" },
            { 99, 0, "running" },
        };
        intoStitchOut();
        for (const Case& c : cases) {
            // Each case starts from a running stitch-out.
            step([](CUICEbyControl& ctl) { ctl.postEscape(); });
            // Some cases end in another state than they began, so the escape and this report bring
            // the chart back to "running" before the next reason is sent.
            started();
            ASSERT_EQ(state(), "running") << c.reason;
            // An answer is set for every case, also where no box is expected; the assignment
            // removes one left from the case before.
            answers = { c.answer };
            log.take();
            stopped(c.reason);
            EXPECT_EQ(state(), c.state) << c.reason;
            if (c.reason == 6) {
                const std::vector<std::string> told = log.take();
                EXPECT_NE(std::find(told.begin(), told.end(), "show 2 htm://m2.htm"), told.end());
                EXPECT_NE(std::find(told.begin(), told.end(), "lock 1"), told.end());
                // Both sides are conditions: the hoop is sent to the defined position exactly when
                // the answer was 0. With answer 1 the stitch-out goes on by skipping, and the hoop
                // has to stay with the design.
                EXPECT_EQ(std::find(told.begin(), told.end(), "defined 3") != told.end(), c.answer == 0);
            }
        }
    }

    TEST_F(EbyControl, LeavingTheStitchOutWithdrawsRunningAndTheDataOnce)
    {
        makeControl(true);
        intoStitchOut();
        ASSERT_EQ(state(), "stitchStopped");
        EXPECT_EQ(mode(), 7);
        started();
        ASSERT_EQ(state(), "running");
        // Emptied after the start, so the counts below belong to the leaving alone.
        log.take();
        step([](CUICEbyControl& c) { c.postEditDesign(); });
        EXPECT_EQ(state(), "editDesign");
        const std::vector<std::string> told = log.take();
        // Leaving "running" also leaves the stitch-out around it. Each of the two withdrawals must
        // go out once in that nested exit, not once per state.
        EXPECT_EQ(std::count(told.begin(), told.end(), "running 0"), 1);
        EXPECT_EQ(std::count(told.begin(), told.end(), "no data"), 1);
    }

    TEST_F(EbyControl, ChoosingAColourWhileStoppedMovesTheHoopToThatLayersFirstStitch)
    {
        makeControl(true, true);
        intoStitchOut();
        ASSERT_EQ(state(), "stitchStopped");
        // Layer 1 comes first because layer 0 is the current one at the beginning; in this order
        // both choices are real changes.
        for (const std::int32_t layer : { 1, 0 }) {
            std::int32_t first = -1;
            ui([&] { first = document->getFirstStitchOfStopLayer(layer); });
            log.take();
            // The colour list's choice; the hoop follows the design as well.
            step([&](CUICEbyControl&) { document->setCurrentStopLayer(layer); });
            const std::vector<std::string> told = log.take();
            const std::string suffix = " #" + std::to_string(first);
            // The hoop also follows the design, so more than one "goto" may be logged; one that
            // ends in the layer's first stitch is enough. The length is compared before the
            // subtraction, as the unsigned difference would wrap on a shorter line.
            EXPECT_TRUE(std::any_of(told.begin(), told.end(),
                [&](const std::string& line) {
                    return line.rfind("goto ", 0) == 0 && line.size() > suffix.size()
                        && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0;
                }))
                << layer;
            ui([&] { EXPECT_EQ(document->getCurrentStopLayerIndex(), layer); });
        }
        EXPECT_EQ(state(), "stitchStopped");
    }

    TEST_F(EbyControl, AColourOutsideTheHoopGivesTheNextColourInsideInTheDirectionOfTheChoice)
    {
        makeControl();
        // The medium hoop is chosen before the designs are added, so the four rectangles are laid
        // out against its width of 1000 and two of them begin at 1100.
        status(102, 1, 500, 500);
        // Colours 0 and 1 inside the hoop, 2 and 3 beyond its right edge.
        ui([this] {
            addDesign(100, 100, 200, 200);
            addDesign(300, 300, 400, 400);
            addDesign(1100, 100, 1200, 200);
            addDesign(1100, 300, 1200, 400);
        });
        // The direction comes from comparing previous and chosen. From 3 to 2 it goes down: 2 is
        // outside, 1 is inside and wins. From 1 to 2 it goes up: 2 and 3 are outside, the end is
        // reached, and the search begins again at the first stitch inside the hoop, which belongs
        // to colour 0.
        struct Case {
            std::int32_t previous;
            std::int32_t chosen;
            std::int32_t expectedLayer;
        };
        // Going down from 3 to 2 finds colour 1; going up from 1 to 2 runs
        // off the end and starts again at the first stitch inside.
        for (const Case c : { Case { 3, 2, 1 }, Case { 1, 2, 0 } }) {
            std::int32_t first = -1;
            ui([&] {
                ASSERT_EQ(document->getStopLayerCount(), 4);
                first = document->findStitchInsideHoop(document->getFirstStitchOfStopLayer(c.expectedLayer), true);
                // The document already shows the new choice when selectStopLayer() is called; the
                // method gets the old one to tell the direction. The log is emptied in between, so
                // the "goto" found below comes from that call.
                document->setCurrentStopLayer(c.chosen);
            });
            log.take();
            step([&](CUICEbyControl& control) { control.selectStopLayer(c.previous); });
            const std::vector<std::string> told = log.take();
            const std::string suffix = " #" + std::to_string(first);
            EXPECT_TRUE(std::any_of(told.begin(), told.end(),
                [&](const std::string& line) {
                    return line.rfind("goto ", 0) == 0 && line.size() > suffix.size()
                        && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0;
                }))
                << c.previous << " to " << c.chosen;
            ui([&] { EXPECT_EQ(document->getStopLayerOfStitch(document->getCurrentStitch()), c.expectedLayer); });
        }
    }

    TEST_F(EbyControl, ReadyToStartFallsBackAfterFourSeconds)
    {
        makeControl(true);
        intoStitchOut();
        step([](CUICEbyControl& c) { c.postOK(); });
        ASSERT_EQ(state(), "readyToStart");
        EXPECT_EQ(mode(), 11);
        // 3999 ms is one short of kReadyToStartTimeoutMs, and 2 more make 4001. The pair shows
        // that the state neither falls back early nor stays on.
        oxf::test::advance(std::chrono::milliseconds(3999));
        EXPECT_EQ(state(), "readyToStart");
        oxf::test::advance(std::chrono::milliseconds(2));
        EXPECT_EQ(state(), "stitchStopped");
    }

    TEST_F(EbyControl, SkipsCountWhatTheModuleReportsAndIgnoreASecondRequest)
    {
        makeControl(true);
        intoStitchOut();
        // Gives the module's position a known value, so the later report of 13 means 3 stitches
        // further.
        stitching(10);
        step([](CUICEbyControl& c) { c.postSkipStitches(1); });
        ASSERT_EQ(state(), "skippingStitches");
        // Takes the first skip back, so that the counter starts afresh for the two requests that
        // follow.
        step([](CUICEbyControl& c) { c.postUndoSkipStitches(); });
        log.take();
        step([](CUICEbyControl& c) { c.postSkipStitches(3); });
        // The module has not reported a new stitch since the first request, so this one is
        // dropped. That's why one "goto" is expected and the counter ends at 3, not 6.
        step([](CUICEbyControl& c) { c.postSkipStitches(3); });
        std::vector<std::string> told = log.take();
        EXPECT_EQ(
            std::count_if(told.begin(), told.end(), [](const std::string& l) { return l.rfind("goto", 0) == 0; }), 1);
        stitching(13);
        ui([this] { EXPECT_EQ(control->getSkippedStitches(), 3); });
        // A huge skip stays clean.
        step([](CUICEbyControl& c) { c.skipStitches(std::numeric_limits<std::int32_t>::max() - 10LL); });
        // The quarter of the smallest 64-bit number, about -2.3e18, leaves room to add a stitch
        // index without overflow, yet lies far below the first stitch. In the step before, 13 +
        // 2147483637 passes the 32-bit limit by 3. No expectation follows; the calls have to get
        // through.
        step([](CUICEbyControl& c) { c.skipStitches(std::numeric_limits<std::int64_t>::min() / 4); });
    }

    TEST_F(EbyControl, TheTimeTextsAndTheTutorialModel)
    {
        makeControl();
        // Zero and negative minutes give the same text, "<1 min.", so a time from outside can't
        // show a minus sign.
        ui([this] {
            control->setTotalRemainingMinutes(5);
            EXPECT_STREQ(control->getTotalRemainingTimeModel()->getText(), "5 min.");
            control->setTotalRemainingMinutes(-3);
            EXPECT_STREQ(control->getTotalRemainingTimeModel()->getText(), "<1 min.");
            control->setLayerRemainingMinutes(0);
            EXPECT_STREQ(control->getLayerRemainingTimeModel()->getText(), "<1 min.");
            UICI::test::CCountingListener counter;
            CUICEbyControl::CModelTutorialIsActive* tutorial = control->getTutorialModel();
            tutorial->addListener(&counter);
            // The model reads a 1 as a press and not as a value to store: 0 does nothing, the
            // first 1 switches the tutorial on, the second switches it off. That makes two
            // notifications for three calls.
            tutorial->setValue(0);
            EXPECT_EQ(counter.count, 0);
            tutorial->setValue(1);
            EXPECT_EQ(tutorial->getValue(), 1.0F);
            tutorial->setValue(1);
            EXPECT_EQ(tutorial->getValue(), 0.0F);
            EXPECT_EQ(counter.count, 2);
            tutorial->removeListener(&counter);
        });
    }

    TEST_F(EbyControl, ActionsAskTheControlsStateAndTheSendersSendTheirMessage)
    {
        makeControl(true);
        status(102, 1, 500, 500);
        // Presses an action the way a button without a widget would, then lets the chart and the
        // receivers finish, so the log can be compared after each press.
        auto press = [this](UICI::IUIAction* action) {
            ui([action] { action->execute(nullptr); });
            oxf::test::settle();
        };
        CUIActionEbyCheckDesignOutline* outline = nullptr;
        CUIActionEbyCheckDesignCenter* centre = nullptr;
        CUIActionEbyMoveHoopToDefinedPosition* position0 = nullptr;
        CUIActionEbyMoveHoopToDefinedPosition* position1 = nullptr;
        CUIActionEbyCalibrate* calibrate = nullptr;
        CUIActionEbyParkModule* park = nullptr;
        ui([&] {
            outline = new CUIActionEbyCheckDesignOutline(control);
            centre = new CUIActionEbyCheckDesignCenter(control);
            position0 = new CUIActionEbyMoveHoopToDefinedPosition(control, 0);
            position1 = new CUIActionEbyMoveHoopToDefinedPosition(control, 1);
            calibrate = new CUIActionEbyCalibrate();
            park = new CUIActionEbyParkModule();
            // The actions are created here and ended by terminate() with the same list at the end
            // of the test, both on the UI thread.
            for (UICI::IUIThing* thing :
                std::initializer_list<UICI::IUIThing*> { outline, centre, position0, position1, calibrate, park })
                EXPECT_TRUE(thing->create());
        });
        log.take();
        press(calibrate);
        press(park);
        press(position0);
        press(position1);
        // Compares the whole log, so a message sent twice or an extra one would be seen, and the
        // order is that of the presses.
        EXPECT_EQ(log.take(), (std::vector<std::string> { "calibrate", "park", "defined 0", "defined 1" }));

        intoStitchOut();
        started();
        ASSERT_EQ(state(), "running");
        log.take();
        // These actions ask the control whether a stitch-out is running and then do nothing: no
        // message and no change of state. The outline action, pressed again from editDesign, shows
        // that the state was the reason.
        press(outline);
        press(centre);
        press(position0);
        EXPECT_EQ(state(), "running");
        EXPECT_EQ(log.take(), std::vector<std::string>()) << "nothing while stitching";
        step([](CUICEbyControl& c) { c.postEditDesign(); });
        ASSERT_EQ(state(), "editDesign");
        press(outline);
        EXPECT_EQ(state(), "detectHoop");
        ui([&] {
            for (UICI::IUIThing* thing :
                std::initializer_list<UICI::IUIThing*> { outline, centre, position0, position1, calibrate, park })
                thing->terminate();
        });
    }

    TEST_F(EbyControl, TheStitchNumberDialogueSkipsOnlyToAnotherNumberAndAlwaysAllowsRunningAgain)
    {
        makeControl(true);
        intoStitchOut();
        ASSERT_EQ(state(), "stitchStopped");
        CUIActionEbyGoToUserStitch* action = nullptr;
        ui([&] {
            action = new CUIActionEbyGoToUserStitch(control);
            EXPECT_TRUE(action->create());
        });
        struct Case {
            const char* what;
            std::int32_t entered;
            std::int32_t answer;
            const char* state;
        } cases[] = {
            { "the same number", 1, 0, "stitchStopped" },
            { "cancelled", 5, 1, "stitchStopped" },
            { "another number", 5, 0, "skippingStitches" },
        };
        std::int32_t shown = 0;
        // The dialogue counts from 1 and the control from 0.
        ui([&] { shown = control->getCurrentStitch() + 1; });
        for (const Case& c : cases) {
            log.take();
            answers = { c.answer };
            // The table counts relative to the shown number: 1 gives the same number again, 5
            // gives one that is four higher.
            const std::int32_t entered = shown + c.entered - 1;
            // Plays the operator while the box is up: it reads the number offered and types
            // another into the same parameter. The hook empties itself after one box, so it is set
            // again for each case.
            whileUp = [entered, shown](const PARI::CParameterPtr& value) {
                ASSERT_TRUE(value);
                EXPECT_EQ(PARI::definedValue(value)->getInt(), shown) << "the current stitch, counted from 1";
                value->setTempInt(entered);
            };
            ui([&] { action->execute(nullptr); });
            oxf::test::settle();
            const std::vector<std::string> told = log.take();
            // The mode is locked and running withdrawn before the box appears, and both are given
            // back in reverse order after it, whatever the answer was. A path that left early
            // would leave the machine barred from stitching.
            const std::vector<std::string> expected
                = { "lock 1", "running 0", "show 6 # +value", "running 1", "lock 0" };
            // Compares the first five lines, because a skip adds more after them. The smaller of
            // the two sizes keeps a shorter log from being read past its end; the comparison then
            // fails instead.
            EXPECT_EQ(
                std::vector<std::string>(told.begin(), told.begin() + std::min<std::size_t>(told.size(), 5)), expected)
                << c.what;
            EXPECT_EQ(state(), c.state) << c.what;
        }
        ui([&] { action->terminate(); });
    }

    TEST_F(EbyControl, TheOutlineCheckVisitsTheCornersAndReportsAHoopThatCannotMove)
    {
        makeControl(true);
        // The hoop is refused before the check has begun: the report is taken, but no box may
        // appear.
        status(102, 2, 500, 500);
        EXPECT_FALSE(log.has("box 1 htm://m31.htm")) << "only while the positions are checked";
        step([](CUICEbyControl& c) { c.postCheckDesignOutline(); });
        ASSERT_EQ(state(), "detectHoop");
        log.take();
        // A hoop that may move ends the detection, and entering the check already moves to the
        // top-left corner. "Top" is the larger y here.
        status(102, 1, 500, 500);
        ASSERT_EQ(state(), "checkDesignPositions");
        EXPECT_EQ(mode(), 12);
        const UEPI::CBoundingBox b = box();
        EXPECT_TRUE(log.has(moveTo(b.minX, b.maxY))) << "the top-left corner first";
        // Top-left stands last although the check began there: by then the hoop has been sent
        // elsewhere, so the move to it has to be sent again.
        const std::pair<std::function<void(CUICEbyControl&)>, std::string> corners[] = {
            { [](CUICEbyControl& c) { c.postCheckDesignTopRight(); }, moveTo(b.maxX, b.maxY) },
            { [](CUICEbyControl& c) { c.postCheckDesignBottomLeft(); }, moveTo(b.minX, b.minY) },
            { [](CUICEbyControl& c) { c.postCheckDesignBottomRight(); }, moveTo(b.maxX, b.minY) },
            { [](CUICEbyControl& c) { c.postCheckDesignCenter(); }, moveTo(b.getCenterX(), b.getCenterY()) },
            { [](CUICEbyControl& c) { c.postCheckDesignTopLeft(); }, moveTo(b.minX, b.maxY) },
        };
        for (const auto& [post, move] : corners) {
            log.take();
            step(post);
            EXPECT_TRUE(log.has(move)) << move;
        }
        log.take();
        status(102, 2, 100, 300);
        EXPECT_TRUE(log.has("box 1 htm://m31.htm"));
        step([](CUICEbyControl& c) { c.postEditDesign(); });
        EXPECT_EQ(state(), "editDesign");
    }

    TEST_F(EbyControl, BastingAndPresserFeetFollowTheirParameters)
    {
        makeControl(true);
        std::unique_ptr<CFeetLog> feet;
        // Made on the UI thread and reset there as well, as the receivers of the fixture are.
        ui([&] { feet = std::make_unique<CFeetLog>(); });
        for (const std::int32_t value : { 1, 2, 0, 5 })
            publish(param(PARI::EBY_INSERT_BASTING_STITCHES, value));
        // The values map like this: 1 adds stitches not along the hoop (0), 2 adds them along the
        // hoop (1), 0 removes them (-1), and 5, which is beyond the model's maximum of 2, is
        // treated as a removal too.
        EXPECT_EQ(control->bastingEvents, (std::vector<std::int32_t> { 0, 1, -1, -1 }));

        using List = std::vector<std::string>;
        // Traced: without a layer list, the hoop's A, B, C stand. Against C, A, D the common ones
        // are A and C, in the hoop's order. An empty list is a list too, not an absent one, so
        // nothing suits it in the next three announcements. At last "" and A are both common,
        // which gives ",A".
        publish(param(PARI::EBY_HOOP_PRESSER_FOOT_ALTERNATIVES, List { "A", "B", "C" }));
        publish(param(PARI::EBY_LAYER_MODE_PRESSER_FOOT_ALTERNATIVES, List { "C", "A", "D" }));
        publish(param(PARI::EBY_HOOP_PRESSER_FOOT_ALTERNATIVES, List {}));
        publish(param(PARI::EBY_LAYER_MODE_PRESSER_FOOT_ALTERNATIVES, List {}));
        // A nameless foot is a name as well: the separator still follows it.
        publish(param(PARI::EBY_HOOP_PRESSER_FOOT_ALTERNATIVES, List { "", "A" }));
        publish(param(PARI::EBY_LAYER_MODE_PRESSER_FOOT_ALTERNATIVES, List { "A", "B", "" }));
        ui([&] {
            EXPECT_EQ(feet->published, (List { "A,B,C", "A,C", "", "", "", ",A" }))
                << "without the other the list stands; with it, the other's order";
            feet.reset();
        });
    }

    TEST_F(EbyControl, IdleScreensOfAStoppedStitchOut)
    {
        makeControl(true);
        intoStitchOut();
        ASSERT_EQ(state(), "stitchStopped");

        // Moving the hoop, sending the data again and a pending screen.
        step([](CUICEbyControl& c) { c.postMoveHoop(); });
        EXPECT_EQ(state(), "MoveHoop");
        EXPECT_EQ(mode(), 34);
        step([](CUICEbyControl& c) { c.postInitStitchData(); });
        EXPECT_EQ(state(), "InitializeStitchData");
        EXPECT_EQ(mode(), 28);
        step([](CUICEbyControl& c) {
            // The caller owns the action, and here it is deleted as soon as it has run. The screen
            // number must therefore have been handed over by then.
            std::unique_ptr<CUICEbyControl::CActionSetPendingMode> pending(c.createActionSetPendingMode(6));
            pending->execute(nullptr);
        });
        log.take();
        step([](CUICEbyControl& c) { c.postWait(); });
        EXPECT_EQ(state(), "ModePending");
        EXPECT_EQ(mode(), 6);
        // The pending screen is used up on entering: the 6 has become the mode, and -1 says that
        // none is waiting.
        ui([this] { EXPECT_EQ(control->getPendingMode(), -1); });
        EXPECT_TRUE(log.has("running 1"));

        // The threading position returns to the idle state it came from.
        step([](CUICEbyControl& c) { c.postEscape(); });
        started();
        stopped(2);
        // Begun from beginSecured and not from stitchStopped, so that the return shows a
        // remembered state and not a default one.
        ASSERT_EQ(state(), "beginSecured");
        log.take();
        step([](CUICEbyControl& c) { c.postMoveHoopToThreadingPosition(); });
        EXPECT_EQ(state(), "threadingPosition");
        EXPECT_EQ(mode(), 19);
        // Running is withdrawn while the hoop stands at the threading position and allowed again
        // on the way back; stitching there would be at a wrong place.
        EXPECT_TRUE(log.has("running 0"));
        log.take();
        step([](CUICEbyControl& c) { c.postEscape(); });
        EXPECT_EQ(state(), "beginSecured");
        EXPECT_TRUE(log.has("running 1"));
    }

    TEST_F(EbyControl, TheDesignEndMovesTheHoopAwayUnlessTheLayerModeIs22)
    {
        makeControl(true);
        intoStitchOut();
        for (const bool couching : { false, true }) {
            // Published in the second round; the first runs without the value, and the parameter
            // then holds for the rest of the test.
            if (couching)
                publish(param(PARI::EBY_LAYER_MODE, 22));
            // Leads back to an idle state from which the stitch-out can start, in the second round
            // from designFinished.
            step([](CUICEbyControl& c) { c.postEscape(); });
            started();
            log.take();
            stopped(1);
            ASSERT_EQ(state(), "designFinished");
            EXPECT_EQ(mode(), 15);
            // A single comparison covers both rounds: the move must be there without layer mode 22
            // and must be missing with it.
            EXPECT_EQ(log.has("defined 3"), !couching) << couching;
        }
    }

    TEST_F(EbyControl, ALayerEndWithTheDetailedListGoesStraightToTheStoppedScreen)
    {
        // Set before the control is made; SetUp() and TearDown() put the settings back, so it does
        // not reach other tests.
        CUICEbySettings::get().detailedStopLayerDisplay = true;
        makeControl(true, true);
        intoStitchOut();
        started();
        // Two designs give two colour layers. Reason 0 ends the first, and with the detailed list
        // the chart passes over designFinished and makes layer 1 the current one.
        ui([this] { EXPECT_EQ(document->getCurrentStopLayerIndex(), 0); });
        stopped(0);
        EXPECT_EQ(state(), "stitchStopped");
        EXPECT_EQ(mode(), 7);
        ui([this] { EXPECT_EQ(document->getCurrentStopLayerIndex(), 1); });
    }

    TEST_F(EbyControl, AStatusThatArrivesWhileTheStopBoxIsUpIsTakenAfterIt)
    {
        makeControl(true);
        intoStitchOut();
        started();
        std::int32_t duringBox = -1;
        answers = { 0 };
        // Runs on the UI thread while the chart is still inside the step that opened the box. A
        // status sent now has to wait in the queue: the current stitch read here must not be 7
        // yet, and it must be 7 once the box has been answered and the queue worked off.
        whileUp = [this, &duringBox](const PARI::CParameterPtr&) {
            EBYI::CMsgEBYStitchingStatus::CMsgEBYStitchingStatusSender sender;
            sender.send(7U, 0U, 1, 2);
            duringBox = control->getCurrentStitch();
        };
        stopped(6);
        EXPECT_NE(duringBox, 7);
        EXPECT_EQ(state(), "stitchStopped");
        ui([this] { EXPECT_EQ(control->getCurrentStitch(), 7); });
    }

    TEST_F(EbyControl, StatusesFromOutsideWithImpossibleValuesChangeOnlyTheCounters)
    {
        makeControl(true);
        intoStitchOut();
        // Read as signed 32-bit numbers, the first two are -1 and -2147483648. Neither may change
        // the state or remain as the current stitch; the 3 at the end shows that later reports are
        // still taken.
        for (const std::uint32_t index : { 0xFFFFFFFFU, 0x80000000U, 3U }) {
            stitching(index, -5, -1);
            EXPECT_EQ(state(), "stitchStopped") << index;
        }
        ui([this] {
            EXPECT_EQ(control->getCurrentStitch(), 3);
            EXPECT_STREQ(control->getTotalRemainingTimeModel()->getText(), "<1 min.");
            EXPECT_STREQ(control->getLayerRemainingTimeModel()->getText(), "<1 min.");
        });
        // A reason that does not exist, sent while nothing is being stitched: the stopped screen
        // has to stay.
        stopped(-1);
        EXPECT_EQ(state(), "stitchStopped");
    }

    // The snapshot files in a folder of the test's own.
    class EbyControlResume : public EbyControl {
    protected:
        void SetUp() override
        {
            EbyControl::SetUp();
            const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
            // The folder carries the test's name, so tests do not find one another's snapshots. It
            // is emptied first, because a run that broke off may have left files.
            folder = std::filesystem::path(testing::TempDir()) / "uiceby_control" / info->name();
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            files = std::make_unique<FSAWin32::CFileAccessFactory>(folder);
            FSAI::IAbstractFactory::registerInstance(files.get());
        }
        void TearDown() override
        {
            // The control may still use its files while it ends, so the base class goes first.
            // Then the factory is unregistered before it is deleted, and the folder goes last.
            EbyControl::TearDown();
            FSAI::IAbstractFactory::unregisterInstance(files.get());
            files.reset();
            std::filesystem::remove_all(folder);
        }
        // A stitch-out of 1600 stitches was interrupted: its snapshot is
        // written and the document is empty again.
        std::function<void()> interrupted()
        {
            // Returned as a function, because the document and the hoop model it works on are made
            // later, in makeControl(). The snapshot is written while the design is in the
            // document; clearing it afterwards leaves the file as the only source to restore from.
            return [this] {
                hoop->selectHoop(1);
                addDesign(100, 100, 400, 300, 400);
                // As a loaded design is: centred on the hoop it is stitched in.
                document->centreDesignOnHoop(false, nullptr, false);
                document->writeSnapshot();
                document->clearDocument();
            };
        }
        std::filesystem::path folder;
        std::unique_ptr<FSAWin32::CFileAccessFactory> files;
    };

    TEST_F(EbyControlResume, AnInterruptedStitchOutIsRestoredAndResumesAtItsStitch)
    {
        // A stored word beyond the design is outside data: the stitch-out
        // starts at the first stitch inside the hoop.
        for (const std::int32_t word : { 1234, 99999 }) {
            eeprom->word = word;
            // Parameter values outlast a control. Without this a tie-on flag from an earlier
            // stitch-out would still be found at the end of the round.
            PARI::resetLatestValues();
            makeControl(false, false, interrupted());
            EXPECT_EQ(state(), "detectingHoop") << "editDesign, then the posted stitch-out";
            ui([&] {
                // The stored word is kept as it is, even 99999 for a design of 1600 stitches. The
                // range is dealt with later, when the start stitch is looked for.
                EXPECT_EQ(control->getResumeStitch(), word);
                EXPECT_FALSE(document->isEmpty());
            });
            log.take();
            status(102, 1, 500, 500);
            EXPECT_EQ(state(), "stitchStopped") << word;
            EXPECT_EQ(mode(), 7) << word;
            std::int32_t current = -1;
            ui([&] {
                current = document->getCurrentStitch();
                // Even a valid word is just where the search begins: the stitch-out starts at the
                // first stitch from there on that lies inside the hoop. For 99999 the search
                // begins at 0.
                const std::int32_t expected = word == 1234 ? document->findStitchInsideHoop(1234, true)
                                                           : document->findStitchInsideHoop(0, true);
                EXPECT_EQ(current, expected) << word;
                EXPECT_EQ(control->getResumeStitch(), word);
                EXPECT_EQ(control->getSkippedStitches(), word);
            });
            if (word == 1234)
                ui([&] { EXPECT_STREQ(control->getSkipStitchesModel()->getText(), "1234"); });
            const std::vector<std::string> told = log.take();
            auto has = [&told](const std::string& prefix, const std::string& suffix) {
                return std::any_of(told.begin(), told.end(), [&](const std::string& line) {
                    return line.rfind(prefix, 0) == 0 && line.size() >= suffix.size()
                        && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0;
                });
            };
            // The hoop must be sent to the very stitch the document now holds as current, and
            // running must be allowed, before the operator can go on.
            EXPECT_TRUE(has("goto ", " #" + std::to_string(current))) << word;
            EXPECT_TRUE(has("running 1", "")) << word;
            EXPECT_FALSE(static_cast<bool>(PARI::getParameter(PARI::ZEL_TIED_ON))) << "no tie-on when resuming";
            tearDownControl();
        }
    }

    TEST_F(EbyControl, TheStitchOutStartsAtTheResumeStitchOrAtZeroWithTieOn)
    {
        for (const std::int32_t word : { 1234, -1 }) {
            eeprom->word = word;
            PARI::resetLatestValues();
            // The design is in the document before the control starts, so the chart goes to
            // editDesign by itself and needs no snapshot, with or without a stored stitch.
            makeControl(false, false, [this] { addDesign(100, 100, 400, 300, 400); });
            intoStitchOut();
            ASSERT_EQ(state(), "stitchStopped") << word;
            const std::int32_t start = word < 0 ? 0 : word;
            ui([&] {
                EXPECT_EQ(control->getSkippedStitches(), start) << word;
                EXPECT_STREQ(control->getSkipStitchesModel()->getText(), std::to_string(start).c_str()) << word;
                // Not an equality: the first stitch inside the hoop may come later than the one
                // asked for.
                EXPECT_EQ(document->getCurrentStitch() >= start, true) << word;
            });
            const PARI::CParameterPtr tiedOn = PARI::getParameter(PARI::ZEL_TIED_ON);
            // The parameter exists when the stitch-out begins at stitch 0 and is missing when it
            // resumes at 1234, where the thread has been tied on before.
            EXPECT_EQ(static_cast<bool>(tiedOn), word < 0) << "tie-on only from the start";
            if (tiedOn) {
                // The flag is a bool parameter: listeners and the PC read false.
                const PARI::CVariant* value = tiedOn->getValue(PARI::LAYER_TEMP, true);
                ASSERT_NE(value, nullptr);
                EXPECT_TRUE(value->isBool());
                EXPECT_FALSE(value->getBool());
            }
            tearDownControl();
        }
    }

    TEST_F(EbyControlResume, ASnapshotThatDoesNotRestoreShowsTheSelection)
    {
        eeprom->word = 1234;
        // The folder holds no snapshot. The stored 1234 alone must not lead to a stitch-out: the
        // chart falls back to the selection and forgets the stitch.
        makeControl();
        EXPECT_EQ(state(), "newDesign_select");
        ui([this] { EXPECT_EQ(control->getResumeStitch(), -1); });
    }

    TEST_F(EbyControl, AnOperatorsHoopChangeIsRecordedOnlyWhenAHoopWasChosenBefore)
    {
        makeControl(true);
        std::int32_t before = 0;
        ui([&] { before = document->getUndoControl()->getUndoCount(); });
        status(102, 1, 500, 500);
        ui([&] {
            // The first report chooses a hoop where there was none, so there is no earlier state
            // to return to. The change from 102 to 103 has one and adds exactly one step. The
            // document takes over the hoop index in both cases.
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), before) << "no hoop before: nothing to undo";
            EXPECT_EQ(document->getSelectedHoopId(), hoop->getSelectedHoopIndex());
        });
        status(103, 1, 500, 500);
        ui([&] {
            EXPECT_EQ(document->getUndoControl()->getUndoCount(), before + 1);
            EXPECT_EQ(document->getSelectedHoopId(), hoop->getSelectedHoopIndex());
        });
    }

    // The document takes the operator's hoop as it stands: the module is
    // told of the chosen hoop once.
    TEST_F(EbyControl, AChosenHoopIsAnnouncedOnce)
    {
        makeControl(true);
        status(102, 1, 500, 500);
        std::int32_t other = 0;
        ui([&] {
            // At least two hoops can be chosen, or there would be no other one to change to.
            ASSERT_GE(hoop->getMax(), 1.0F);
            other = hoop->getSelectedHoopIndex() == 0 ? 1 : 0;
        });
        log.take();
        ui([&] { ASSERT_TRUE(hoop->selectHoop(other)); });
        oxf::test::settle();
        const std::vector<std::string> told = log.take();
        // Counts by the beginning of the line, whatever object id follows. A second line would
        // mean that the document, on taking over the hoop, had announced it again.
        EXPECT_EQ(std::count_if(told.begin(), told.end(),
                      [](const std::string& line) { return line.rfind("virtual hoop", 0) == 0; }),
            1);
        ui([&] { EXPECT_EQ(document->getSelectedHoopId(), other); });
    }

    TEST_F(EbyControl, OnTheBoundingBoxScreenTheHoopFollowsTheChosenPoints)
    {
        makeControl(true);
        step([](CUICEbyControl& c) { c.postPositionDesign(); });
        ASSERT_EQ(state(), "detectHoop");
        status(102, 1, 500, 500);
        ASSERT_EQ(state(), "BoundingBox");
        EXPECT_EQ(mode(), 33);
        EXPECT_EQ(drawer.viewKind, 0);
        UEPI::CBoundingBox b;
        ui([&] {
            // The handles and cross lines belong to a design, so one has to be selected before its
            // points can be chosen.
            document->selectDesign(0);
            UEPI::IDesign* design = document->getSelectedDesign();
            ASSERT_NE(design, nullptr);
            document->getDesignBoundingBox(design, b);
        });
        // Either switch allows its own kind of point, and a point has to be chosen as well. With
        // both on, the hoop goes to the centre handle first and then to the cross line's corner,
        // so it comes to rest at the corner. The last row has both switches on and no point: no
        // move.
        struct Case {
            bool handles;
            bool crossLines;
            bool chosen;
            std::vector<std::string> moves;
        } cases[] = {
            { false, false, true, {} },
            { true, false, true, { moveTo(b.getCenterX(), b.getCenterY()) } },
            { false, true, true, { moveTo(b.maxX, b.minY) } },
            { true, true, true, { moveTo(b.getCenterX(), b.getCenterY()), moveTo(b.maxX, b.minY) } },
            { true, true, false, {} },
        };
        for (const Case& c : cases) {
            publish(param(PARI::EBY_DESIGN_BOUNDING_BOX, c.handles));
            publish(param(PARI::EBY_POSITION_DESIGN_USING_SELECTION_POINTS_IS_ACTIVE, c.crossLines));
            ui([&] {
                UEPI::IDesign* design = document->getSelectedDesign();
                // The centre handle and the second cross line, (max x, min y).
                design->selectBoxPoint(c.chosen ? 4 : -1);
                design->selectFreeMarker(c.chosen ? 1 : -1);
                // Puts the hoop at a place that is neither of the two targets, the same for every
                // case.
                hoop->setHoopPosition(1, 1);
            });
            log.take();
            step([](CUICEbyControl& ctl) { ctl.onDesignChanged(false, 0); });
            std::vector<std::string> moves;
            // Keeps the moves in their order and leaves other messages out, so the comparison also
            // notices a missing or an extra move.
            for (const std::string& line : log.take())
                if (line.rfind("move ", 0) == 0)
                    moves.push_back(line);
            EXPECT_EQ(moves, c.moves) << c.handles << c.crossLines << c.chosen;
            EXPECT_EQ(state(), "BoundingBox");
        }
        ui([this] { document->selectDesign(-1); });
        log.take();
        step([](CUICEbyControl& c) { c.onDesignChanged(false, 0); });
        EXPECT_FALSE(log.has(moveTo(b.maxX, b.minY))) << "no selected design: the hoop stays";
    }

    // A named device over an in-memory tree; it answers every request at
    // once and keeps what its writers were given.
    class CDevice : public SDDI::ILogicDeviceProvider {
    public:
        // Streams what it is given into the device's bytes.
        class CWriter : public SDDI::CDeviceCatalogWriter {
        public:
            explicit CWriter(CDevice& device)
                : mDevice(device)
            {
            }
            bool write(SERI::ISerializable& object) override
            {
                // Nothing is logged for a refused write, so "wrote 1" in the log means that the
                // design was taken.
                if (mDevice.failWrites)
                    return false;
                std::string bytes;
                {
                    SERI::CBinaryBufferWriter buffer(bytes);
                    SERI::CObj2ByteStream stream(&buffer);
                    object.writeTo(stream);
                    // The buffer has to be flushed before the bytes are counted below; until then
                    // some of them may still be in the writer.
                    buffer.flush();
                }
                // Logs whether something was written, not how much: "wrote 1" for any size above
                // zero, so the tests do not depend on the stored format.
                mDevice.mLog.add("wrote " + std::to_string(bytes.size() > 0));
                return true;
            }

        private:
            CDevice& mDevice;
        };

        // The stored pictures come from the medium, not from the node.
        class CStore : public UICI::test::CStoreFactory {
        public:
            void loadProperties(PCC::CCatalogNode& node, PARI::IParameterSet& properties, PARI::PARAM_ID id) override
            {
                // Found by the entry's name. The picture is given out when the thumbnail or
                // everything is asked for, and an entry without one adds nothing, which is how a
                // box without "+value" comes about.
                const auto picture = pictures.find(node.getName());
                if (picture != pictures.end() && (id == PARI::ZEL_THUMBNAIL || id == PARI::kNoParameter))
                    properties.insert(picture->second.get());
            }
            std::map<std::string, PARI::CParameterPtr> pictures;
        };

        CDevice(std::string name, CLog& log)
            : mName(std::move(name))
            , mLog(log)
        {
            // Folder and store need each other: the folder takes the store when it is built, and
            // the store is told its folder right after.
            mStore = new CStore;
            auto* folder = new PCC::CCatalogFolder(mName, nullptr, mStore);
            mStore->setOwnerNode(folder);
            root = PCC::CCatalogNodePtr(folder);
        }
        ~CDevice() override { UICI::test::storeOf(root).dropAll(); }

        void changeCatalogEntry(const PCC::CCatalogNodePtr& entry, SDDI::CPropertySet* properties, bool,
            SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("change " + mName + "/" + entry->getName() + describe(properties));
            // Answers within the request, before it returns. The chart thus passes through its
            // saving state without waiting; the test of the timeout uses holdUniqueName to prevent
            // that.
            cb->logicDeviceReceiveEntry(entry);
        }
        void createCatalogEntry(const std::string& name, SDDI::CPropertySet* properties,
            const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("create " + mName + "/" + name + describe(properties));
            cb->logicDeviceReceiveEntry(folder->getChildNodeFactory()->createEntry(name));
        }
        void createCatalogFolder(
            const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            cb->logicDeviceError();
        }
        void deleteCatalogEntry(
            const std::string& name, const PCC::CCatalogNodePtr& folder, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("delete " + mName + "/" + name);
            // Tells an error when no entry of that name exists, so a deletion that went to a wrong
            // name does not look like a success.
            if (folder->getChildNodeFactory()->removeEntry(name))
                cb->logicDeviceSuccess();
            else
                cb->logicDeviceError();
        }
        void deleteCatalogFolder(
            const std::string&, const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            cb->logicDeviceError();
        }
        float getFreeSpace() override { return freeSpace; }
        float getFreeUserSpace() override { return freeSpace; }
        std::string getName() override { return mName; }
        float getTotalSpace() override { return 1.0e9F; }
        void makeUniqueEntryName(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("unique " + mName);
            // When held, the request is logged and gets neither an answer nor an error. That is
            // the silence the saving timeout is there for.
            if (!holdUniqueName)
                cb->logicDeviceReceiveEntryName(uniqueName);
        }
        void openCatalog(SDDI::ILogicDeviceClientCB* cb) override { cb->logicDeviceReceiveFolder(root); }
        void openCatalogPF(SDDI::CPropertySet*, SDDI::ILogicDeviceClientCB* cb) override { openCatalog(cb); }
        void openCatalogEntryReader(const PCC::CCatalogNodePtr&, SDDI::ILogicDeviceClientCB* cb) override
        {
            // No entry can be read from this device, so the tests do not load designs through it.
            cb->logicDeviceError();
        }
        void openCatalogEntryWriter(const PCC::CCatalogNodePtr& entry, SDDI::ILogicDeviceClientCB* cb) override
        {
            mLog.add("writer " + mName + "/" + entry->getName());
            // A new writer per request. It works on the device's flags and log, so a test can
            // still switch failWrites on after the entry was chosen.
            cb->logicDeviceReceiveWriter(new CWriter(*this));
        }
        bool isAvailable() override { return true; }

        // A writable entry, with a picture when asked.
        PCC::CCatalogNodePtr addEntry(const std::string& name, std::int32_t index = 0, bool picture = false)
        {
            PCC::CCatalogNodePtr node = UICI::test::storeOf(root).createEntry(name);
            // Set to 0 explicitly, since the entries are to be overwritten and deleted. The index
            // is the number by which the design devices' lists can be ordered.
            node->setProperty(param(PARI::ZEL_CATALOG_IS_READ_ONLY, 0).get());
            node->setProperty(param(PARI::ZEL_CATALOG_NODE_INDEX, index).get());
            if (picture)
                mStore->pictures[name] = PARI::CParameterPtr(
                    new PARI::CParameter(PARI::ZEL_THUMBNAIL, new PARI::CVariant(new BTI::CByteArray(2))));
            return node;
        }

        PCC::CCatalogNodePtr root;
        std::string uniqueName = "Design1";
        // Room enough for the designs used here. The flags are atomic because the test's own
        // thread sets them while the requests come from the control's side.
        std::atomic<float> freeSpace { 1.0e6F };
        std::atomic<bool> holdUniqueName { false };
        std::atomic<bool> failWrites { false };

    private:
        // The properties a request carried that the control sets.
        static std::string describe(const SDDI::CPropertySet* set)
        {
            // A request without properties, or with others than the one looked for, adds nothing
            // to its log line.
            if (set == nullptr)
                return "";
            std::string text;
            if (PARI::CParameter* p = set->find(PARI::ZEL_CATALOG_IS_READ_ONLY))
                text += " read-only=" + std::to_string(p->getValue(PARI::LAYER_TEMP)->getInt());
            return text;
        }

        std::string mName;
        CLog& mLog;
        CStore* mStore;
    };

    // A bus that writes down the names of what is sent and disposes of it.
    class CRecordingBusMGR : public UICI::test::CBusMGR {
    public:
        class CRecordingBus : public UICI::test::CBus {
        public:
            void send(MSBI::IMsg* message) override
            {
                std::lock_guard<std::mutex> guard(mLock);
                names.emplace_back(message->getName());
                // Nothing is delivered. Taking one reference and giving it back disposes of a
                // message that nobody else holds, and leaves one alive that somebody does.
                message->addRef();
                message->release();
            }
            bool has(const std::string& name)
            {
                std::lock_guard<std::mutex> guard(mLock);
                return std::find(names.begin(), names.end(), name) != names.end();
            }
            std::vector<std::string> names;

        private:
            std::mutex mLock;
        };
        MSBI::IMsgBus* getBus() override { return &recording; }
        CRecordingBus recording;
    };

    // The control with the design catalogue over the embroidery devices.
    class EbyControlCatalog : public EbyControl {
    protected:
        void SetUp() override
        {
            EbyControl::SetUp();
            manager = std::make_unique<SDD::CDeviceMGR>();
            SDDI::IDeviceMGR::setInstance(manager.get());
            // The names decide how the control treats a folder, so they have to match those in the
            // control's code.
            for (const char* name : { "MyDesign", "EmbroideryUserDesigns", "EBY_PC_CARD", "EmbroideryTestDesigns" }) {
                auto* device = new CDevice(name, log);
                // The map is for the tests' access and owns nothing; the list of counted pointers
                // below keeps the devices alive until TearDown() clears it, after the manager has
                // gone.
                devices[name] = device;
                held.emplace_back(device);
                manager->attachDevice(device);
            }
            oxf::test::settle();
        }
        // Cuts the connections from the outside in: the catalogue forgets its client before the
        // control goes, the catalogue goes next, then the thumbnail workers, which could still be
        // busy with its entries, and after them the manager and the devices.
        void TearDown() override
        {
            if (catalog != nullptr)
                ui([this] { catalog->setCatalogCB(nullptr); });
            tearDownControl();
            if (catalog != nullptr) {
                ui([this] { catalog->deinitialize(UICI::CUIConfirmationTokenPtr()); });
                ui([this] { delete catalog; });
            }
            ui([] { UICUtil::destroyThumbnailWorkers(); });
            manager.reset();
            held.clear();
            EbyControl::TearDown();
        }
        // A control in editDesign with one design, the catalogue its client.
        void makeWithCatalog()
        {
            makeControl(true);
            ui([this] {
                catalog = new UICUtil::CUIStorageDeviceCatalog(worker.thread.get());
                catalog->create();
                catalog->resolveRelations();
                ASSERT_TRUE(catalog->startBehavior(worker.thread.get()));
                // The control becomes the client before the catalogue is initialized, so it is
                // there for what the catalogue reports from then on.
                catalog->setCatalogCB(control);
                catalog->initialize(UICI::CUIConfirmationTokenPtr());
            });
            oxf::test::settle();
            ASSERT_EQ(state(), "editDesign");
        }
        // From editDesign to the save screen; the catalogue shows "MyDesign".
        void intoSaveDesign()
        {
            step([](CUICEbyControl& c) { c.postSaveDesign(); });
            ASSERT_EQ(state(), "saveDesign");
            EXPECT_EQ(mode(), 2);
            ui([this] { EXPECT_STREQ(catalog->getDeviceNameText(), "MyDesign"); });
        }
        std::int32_t stitchCount()
        {
            std::int32_t n = 0;
            ui([&] { n = document->getStitchCount(); });
            return n;
        }
        // The user picks the entry in the list; the catalogue visits it.
        void choose(const PCC::CCatalogNodePtr& entry)
        {
            ui([&] {
                const std::vector<PCC::CCatalogNodePtr>& nodes = catalog->getListedNodes();
                // Looks for the very node, not for its name, and sets its place in the list as the
                // catalogue's value. That is the way a choice on the screen takes, so the visit
                // comes from the catalogue itself.
                const auto at = std::find_if(nodes.begin(), nodes.end(),
                    [&](const PCC::CCatalogNodePtr& node) { return node.get() == entry.get(); });
                ASSERT_NE(at, nodes.end()) << entry->getName();
                catalog->setValue(static_cast<float>(at - nodes.begin()));
            });
            oxf::test::settle();
        }
        // The names without separators in the order shown, so a sort order can be written as
        // "abc".
        std::string listed()
        {
            std::string text;
            ui([&] {
                for (const PCC::CCatalogNodePtr& node : catalog->getListedNodes())
                    text += node->getName();
            });
            return text;
        }

        std::unique_ptr<SDD::CDeviceMGR> manager;
        std::map<std::string, CDevice*> devices;
        std::vector<MMU::CRcPtr<SDDI::ILogicDeviceProvider>> held;
        UICUtil::CUIStorageDeviceCatalog* catalog = nullptr;
        // Made with the fixture, as the test's own bus is.
        CRecordingBusMGR recordingBus;
    };

    // The order is the point: the mode is locked, a name is asked for, the entry is made as not
    // read-only and its writer opened. The lock is given back when the writer has arrived, and the
    // bytes follow. The name of 200 letters shows that it is not cut on its way to the device.
    TEST_F(EbyControlCatalog, SavingUnderANewNameWritesTheDesignUnderTheModeLock)
    {
        makeWithCatalog();
        // The device's name comes whole, however long.
        for (const std::string& name : { std::string("Design1"), std::string(200, 'n') }) {
            devices["MyDesign"]->uniqueName = name;
            intoSaveDesign();
            log.take();
            step([](CUICEbyControl& c) { c.postSaveDesign(); });
            EXPECT_EQ(state(), "editDesign");
            EXPECT_EQ(log.take(),
                (std::vector<std::string> { "lock 1", "unique MyDesign", "create MyDesign/" + name + " read-only=0",
                    "writer MyDesign/" + name, "lock 0", "wrote 1" }));
        }
    }

    TEST_F(EbyControlCatalog, SavingIsRefusedWithoutRoomOrWithAFullDesignFolder)
    {
        makeWithCatalog();
        // The design needs more than two units of free space per stitch. For a count of 16 that is
        // 32, and exactly 32 is refused.
        const std::int32_t need = 2 * stitchCount();
        struct Case {
            const char* what;
            float free;
            std::int32_t entries;
        } cases[] = {
            { "free space exactly twice the stitches", static_cast<float>(need), 0 },
            { "no free space", 0.0F, 0 },
            { "a hundred designs in MyDesign", 1.0e6F, 100 },
        };
        for (const Case& c : cases) {
            // The third case has space in plenty and is refused for the number of entries; the two
            // conditions are independent.
            devices["MyDesign"]->freeSpace = c.free;
            for (std::int32_t i = 0; i < c.entries; ++i)
                devices["MyDesign"]->addEntry("d" + std::to_string(i), i);
            // The entries were added behind the catalogue's back, so it has to read the folder
            // again.
            ui([this] { catalog->refresh(); });
            intoSaveDesign();
            log.take();
            step([](CUICEbyControl& ctl) { ctl.postSaveDesign(); });
            EXPECT_EQ(state(), "saveDesign") << c.what;
            EXPECT_EQ(log.take(),
                (std::vector<std::string> {
                    std::string("box 1 ") + CUICEbyControl::kStorageFullText, "lock 1", "lock 0" }))
                << c.what;
            step([](CUICEbyControl& ctl) { ctl.postEscape(); });
            ASSERT_EQ(state(), "editDesign");
        }
    }

    TEST_F(EbyControlCatalog, SavingWithoutAnswerTimesOutAfterEightySeconds)
    {
        makeWithCatalog();
        devices["MyDesign"]->holdUniqueName = true;
        // The timeout is run at three trace levels, with eTraceError among them, to see at which
        // of them its text is recorded. The records are emptied in each round, or an earlier text
        // would be found again.
        for (const std::int32_t level : { TCSI::eTraceWarning, TCSI::eTraceError, TCSI::eTraceFatalError }) {
            getTraceArea().setLevel(level);
            traces->records.clear();
            intoSaveDesign();
            step([](CUICEbyControl& c) { c.postSaveDesign(); });
            ASSERT_EQ(state(), "saving");
            EXPECT_EQ(mode(), 3);
            log.take();
            step([](CUICEbyControl& c) { c.postEscape(); });
            EXPECT_EQ(state(), "saving") << "escape changes nothing";
            // One millisecond before the limit the screen must still wait. The 12 that follow pass
            // 80000 and leave room for the timer's tick.
            oxf::test::advance(std::chrono::milliseconds(79999));
            EXPECT_EQ(state(), "saving");
            // Timeouts end at the timer's next tick (10 ms).
            oxf::test::advance(std::chrono::milliseconds(12));
            EXPECT_EQ(state(), "saveDesign");
            // The lock taken on entering has to be given back on this way out too; without it the
            // machine would stay locked in its mode.
            EXPECT_EQ(log.take(), std::vector<std::string> { "lock 0" });
            EXPECT_EQ(SERI::test::traced(*traces, CUICEbyControl::kSavingTimedOutText), level >= TCSI::eTraceError)
                << level;
            step([](CUICEbyControl& c) { c.postEscape(); });
        }
        // The trace level is process-wide and would otherwise stay changed for later tests.
        getTraceArea().resetLevel();
    }

    TEST_F(EbyControlCatalog, OverwritingAnEntryAsksUnderTheLockAndWritesOnlyWhenConfirmed)
    {
        makeWithCatalog();
        CDevice& device = *devices["MyDesign"];
        const PCC::CCatalogNodePtr pictured = device.addEntry("Rose", 1, true);
        const PCC::CCatalogNodePtr plain = device.addEntry("Tulip", 2);
        // Two pairs of lock lines: the first surrounds the question, the second the saving. A
        // refusal still passes through the second pair, with nothing asked of the device in
        // between, and leads back to the save screen.
        struct Case {
            const char* what;
            PCC::CCatalogNodePtr entry;
            std::int32_t answer;
            std::vector<std::string> told;
            const char* state;
        } cases[] = {
            { "confirmed", pictured, 0,
                { "lock 1", "show 12 Rose +value", "lock 0", "lock 1", "change MyDesign/Rose read-only=0",
                    "writer MyDesign/Rose", "lock 0", "wrote 1" },
                "editDesign" },
            { "declined; an entry without picture", plain, 1,
                { "lock 1", "show 12 Tulip", "lock 0", "lock 1", "lock 0" }, "saveDesign" },
        };
        for (const Case& c : cases) {
            intoSaveDesign();
            answers = { c.answer };
            log.take();
            choose(c.entry);
            EXPECT_EQ(log.take(), c.told) << c.what;
            EXPECT_EQ(state(), c.state) << c.what;
            // The choice is taken back after each visit, so the same entry can be chosen again.
            ui([&] { EXPECT_EQ(catalog->getValue(), -1.0F) << c.what; });
            if (state() != "editDesign")
                step([](CUICEbyControl& ctl) { ctl.postEscape(); });
        }

        // Without room, even counting the entry's own size.
        device.freeSpace = static_cast<float>(2 * stitchCount()) - 10.0F;
        // The entry's own size counts as free, since it is replaced. With 16 stitches: 22 free and
        // 10 from the entry make 32, which is exactly the need and not more, so it is refused
        // before any question.
        plain->setSize(10);
        intoSaveDesign();
        log.take();
        step([&](CUICEbyControl& ctl) { ctl.visitEntry(plain); });
        EXPECT_EQ(log.take(),
            (std::vector<std::string> {
                std::string("box 1 ") + CUICEbyControl::kStorageFullText, "lock 1", "lock 0" }));
        EXPECT_EQ(state(), "saveDesign");
        step([](CUICEbyControl& ctl) { ctl.postEscape(); });

        // A full device has room for a design that replaces a bigger entry.
        device.freeSpace = 0.0F;
        // Here the entry alone brings more than the need, 42 against 32 for 16 stitches, so a
        // device with no free space accepts the design.
        plain->setSize(2 * stitchCount() + 10);
        intoSaveDesign();
        answers = { 0 };
        log.take();
        choose(plain);
        EXPECT_EQ(log.take(),
            (std::vector<std::string> { "lock 1", "show 12 Tulip", "lock 0", "lock 1",
                "change MyDesign/Tulip read-only=0", "writer MyDesign/Tulip", "lock 0", "wrote 1" }));
        EXPECT_EQ(state(), "editDesign");
    }

    TEST_F(EbyControlCatalog, AFailedWriteReportsTheFullStorageAndReturnsToEditing)
    {
        makeWithCatalog();
        devices["MyDesign"]->failWrites = true;
        intoSaveDesign();
        log.take();
        step([](CUICEbyControl& c) { c.postSaveDesign(); });
        // The failure shows after the chart has let go of the saving, so it ends in editing and
        // not on the save screen; the box is what tells the operator.
        EXPECT_EQ(state(), "editDesign");
        EXPECT_TRUE(log.has(std::string("box 1 ") + CUICEbyControl::kStorageFullText));
    }

    TEST_F(EbyControlCatalog, DeletingAsksForEachEntryAndStaysOnTheScreen)
    {
        makeWithCatalog();
        CDevice& device = *devices["MyDesign"];
        const PCC::CCatalogNodePtr rose = device.addEntry("Rose", 1, true);
        const PCC::CCatalogNodePtr tulip = device.addEntry("Tulip", 2);
        intoSaveDesign();
        step([](CUICEbyControl& c) { c.postDeleteDesign(); });
        ASSERT_EQ(state(), "deleteDesign");
        EXPECT_EQ(mode(), 5);
        // A refusal, a confirmation and a visit without an entry. The last must neither ask nor
        // delete. The question is asked under the mode lock, and the deletion follows after the
        // lock was given back.
        struct Case {
            PCC::CCatalogNodePtr entry;
            std::int32_t answer;
            std::vector<std::string> told;
        } cases[] = {
            { tulip, 1, { "lock 1", "show 7 Tulip", "lock 0" } },
            { rose, 0, { "lock 1", "show 7 Rose +value", "lock 0", "delete MyDesign/Rose" } },
            { PCC::CCatalogNodePtr(), 0, {} },
        };
        for (const Case& c : cases) {
            answers = { c.answer };
            log.take();
            step([&](CUICEbyControl& ctl) { ctl.visitEntry(c.entry); });
            EXPECT_EQ(log.take(), c.told);
            EXPECT_EQ(state(), "deleteDesign");
        }
        // The list on the screen has followed the deletion, and the refused entry is still in it.
        EXPECT_EQ(listed(), "Tulip");
        step([](CUICEbyControl& c) { c.postEscape(); });
        EXPECT_EQ(state(), "saveDesign");
    }

    // The thread each change of a model was told on.
    struct CThreadListener : UIF::CUIFModelCB {
        void modelChanged() override
        {
            // Locked because the test is about which thread calls: a report from a wrong thread
            // must be recorded and not disturb the list.
            std::lock_guard<std::mutex> guard(lock);
            threads.push_back(OMThread::current());
        }
        std::mutex lock;
        std::vector<OMThread*> threads;
    };

    TEST_F(EbyControlCatalog, EscapeDuringTheRecalculationBeforeSavingAbortsItAndEditingDropsTheFailure)
    {
        CRecordingBusMGR& bus = recordingBus;
        // The buses are exchanged before the control is made, so its requests go to the recording
        // one. As that delivers nothing, the recalculation gets no result and stays under way
        // until it is aborted.
        MSBI::IMsgBusMGR::clearInstance(&busManager);
        MSBI::IMsgBusMGR::registerInstance(&bus);
        makeWithCatalog();
        CThreadListener progressTold;
        OMThread* uiThread = nullptr;
        ui([&] {
            uiThread = OMThread::current();
            UEPI::CRecalculationSettings settings;
            // Forced and not applied yet: with these settings the design needs a recalculation,
            // which saving has to do first.
            settings.forced = true;
            settings.applied = false;
            document->getCombinedDesign()->getDesignAt(0)->setRecalculationSettings(settings);
            ASSERT_TRUE(document->needsRecalculation());
            control->getRecalculateProgressModel()->addListener(&progressTold);
        });
        step([](CUICEbyControl& c) { c.postSaveDesign(); });
        EXPECT_EQ(state(), "recalculateStitches");
        EXPECT_EQ(mode(), 21);
        EXPECT_TRUE(bus.recording.has("MsgEbyRecalculateStitchData"));
        // The handle to stop the work is there as long as the recalculation runs; after the abort
        // it must be gone, as checked below.
        ui([&] { EXPECT_NE(control->getRecalculateProgressModel()->getHandle(), nullptr); });

        const int escapes = control->escapes;
        step([](CUICEbyControl& c) { c.postEscape(); });
        // The design model lets the UI thread rest a moment after a result.
        oxf::test::advance(std::chrono::milliseconds(UEPExp::CCombinedDesign::kDoneDelayMs + 10));
        EXPECT_EQ(state(), "editDesign");
        EXPECT_EQ(mode(), 6);
        EXPECT_TRUE(bus.recording.has("MsgEbyRecalculateStitchDataAbort"));
        // The abort comes back as a failure, and the progress model turns that into another
        // escape. It arrives when the chart is already in editDesign, where it must change
        // nothing; the state checked above shows that it was dropped.
        EXPECT_EQ(control->escapes, escapes + 2) << "the user's, then the failure the abort reports";
        ui([&] {
            EXPECT_EQ(control->getRecalculateProgressModel()->getHandle(), nullptr);
            control->getRecalculateProgressModel()->removeListener(&progressTold);
            EXPECT_FALSE(progressTold.threads.empty());
            for (const OMThread* told : progressTold.threads)
                EXPECT_EQ(told, uiThread) << "the recalculation reports on the UI thread";
        });
        // The design model's request client lives with the control and
        // leaves this bus before the test's own comes back.
        ui([this] { catalog->setCatalogCB(nullptr); });
        tearDownControl();
        MSBI::IMsgBusMGR::clearInstance(&bus);
        MSBI::IMsgBusMGR::registerInstance(&busManager);
    }

    TEST_F(EbyControlCatalog, AnOpenedFolderIsSortedAsItsDeviceWants)
    {
        makeWithCatalog();
        for (const char* name : { "MyDesign", "EmbroideryUserDesigns", "EBY_PC_CARD" }) {
            // Added in the order b, c, a with the numbers 2, 3, 1, so the three expected orders
            // differ: "abc" by name, "cba" by falling number, and "bca", the order in which they
            // were added.
            devices[name]->addEntry("b", 2);
            devices[name]->addEntry("c", 3);
            devices[name]->addEntry("a", 1);
        }
        // The card's entries are told apart by name, the others by number.
        const struct {
            const char* device;
            const char* order;
            std::int32_t key;
        } cases[] = {
            { "EBY_PC_CARD", "abc", PARI::ZEL_CATALOG_NODE_NAME },
            { "MyDesign", "cba", PARI::ZEL_CATALOG_NODE_INDEX },
            { "EmbroideryUserDesigns", "bca", PARI::ZEL_CATALOG_NODE_INDEX },
        };
        for (const auto& c : cases) {
            ui([&] { catalog->acquireFolder(c.device, PARI::CParameterPtr(), false); });
            oxf::test::settle();
            EXPECT_EQ(listed(), c.order) << c.device;
            // The key property is what the catalogue tells entries apart by, so it has to change
            // along with the folder.
            ui([&] { EXPECT_EQ(catalog->getKeyProperty(), c.key) << c.device; });
        }
    }

    TEST_F(EbyControlCatalog, TheDesignSelectionShowsTheUserDesignsUnlessACardIsShown)
    {
        makeWithCatalog();
        const std::pair<const char*, const char*> cases[] = {
            { "MyDesign", "EmbroideryUserDesigns" },
            { "EBY_PC_CARD", "EBY_PC_CARD" },
        };
        for (const auto& [shown, selection] : cases) {
            ui([&] {
                catalog->acquireFolder(shown, PARI::CParameterPtr(), false);
                // The option is switched off first, so finding it on afterwards shows that
                // entering the selection set it.
                catalog->setOptions(1, false);
            });
            oxf::test::settle();
            // Coming from MyDesign the selection changes to the user designs; a card that is shown
            // stays.
            step([](CUICEbyControl& c) { c.postNewDesign(); });
            EXPECT_EQ(state(), "newDesign_select") << shown;
            ui([&] {
                EXPECT_STREQ(catalog->getDeviceNameText(), selection) << shown;
                EXPECT_NE(catalog->getOptions() & 1U, 0U) << shown;
            });
            step([](CUICEbyControl& c) { c.postEscape(); });
            ASSERT_EQ(state(), "editDesign");
        }
    }

    TEST(EbyActions, SkipStitchesMapsTheKnobValue)
    {
        // Values up to 10 in either direction count as one stitch: 5 gives 1, -7 gives -1 and 10
        // still gives 1, while 11 is taken as 11. The comparison comes before the cut to a whole
        // number, so 10.5 gives 10 and not 1. A value beyond the 32-bit range ends at 2147483647.
        const std::pair<float, std::int32_t> cases[] = { { 5.0F, 1 }, { -7.0F, -1 }, { 10.0F, 1 }, { 11.0F, 11 },
            { 25.0F, 25 }, { -25.0F, -25 }, { 0.0F, 0 }, { 10.5F, 10 }, { -10.5F, -10 }, { 1.0e20F, 2147483647 } };
        for (const auto& [value, stitches] : cases)
            EXPECT_EQ(CUIActionEbySkipStitches::stitchesFor(value), stitches) << value;
    }

} // namespace
} // namespace UICEby
