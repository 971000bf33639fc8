/*
 * Checks the IO script commands from one table that lists each command with its attributes and a
 * sample value for each. One test has the factory make every command by name and compares the
 * class name it gets back. The other writes each command as script text, complete and then with
 * one attribute missing at a time, and loads it without running it. Both work through
 * mSessions->on. A new command needs a row in the table and a higher count in the first test.
 */
#include "io/iopi/iopiregistration.h"

#include "io/testing/iopicmdtestsupport.h"
#include "messaging/cmdi/icmdfactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace IOPI::test {
namespace {

    // Every IO script command with its attributes in order; a text is
    // quoted, a number or bool is not.
    struct CCommand {
        const char* name;
        std::vector<std::pair<const char*, const char*>> attributes;
    };

    // Built once at the first call and shared by both tests. The values go into the script as they
    // stand, so the quotes belong to the value. One attribute name can take either kind:
    // PollingTimeMs is a number for CCmdIOPDigitalInputCheckValue and a text for
    // CCmdIOPInputToVariablePermanently. Spellings such as QuaterSteps must stay, because the
    // second test looks for the attribute's name in the reader's message.
    const std::vector<CCommand>& commands()
    {
        static const std::vector<CCommand> all = {
            { "CCmdIOPAnalogInputToVariable", { { "Name", "\"p\"" }, { "Variable", "\"v\"" } } },
            { "CCmdIOPAnalogOutputSetValue", { { "Name", "\"p\"" }, { "Value", "1" } } },
            { "CCmdIOPDigitalInputCheckValue",
                { { "TimeoutMs", "1" }, { "Name", "\"p\"" }, { "Value", "1" }, { "PollingTimeMs", "1" } } },
            { "CCmdIOPDigitalInputToVariable", { { "Name", "\"p\"" }, { "Variable", "\"v\"" } } },
            { "CCmdIOPDigitalInputToVariableEx",
                { { "Name", "\"p\"" }, { "Variable", "\"v\"" }, { "Enable", "1" }, { "Startup", "1" },
                    { "Disable", "1" } } },
            { "CCmdIOPDigitalOutputSetValue", { { "Name", "\"p\"" }, { "Value", "1" } } },
            { "CCmdIOPInputOrOutputPointExists", { { "Name", "\"p\"" } } },
            { "CCmdIOPMachinePositionToVariable", { { "Name", "\"p\"" }, { "Variable", "\"v\"" } } },
            { "CCmdIOPRangesToVariables",
                { { "Name", "\"p\"" }, { "VariableMinRange", "\"a\"" }, { "VariableMaxRange", "\"b\"" } } },
            { "CCmdIOPVariableToAnalogOutput", { { "Name", "\"p\"" }, { "Variable", "\"v\"" } } },
            { "CCmdIOPVariableToDigitalOutput", { { "Name", "\"p\"" }, { "Variable", "\"v\"" } } },
            { "CCmdIOPInputToVariablePermanently",
                { { "Name", "\"p\"" }, { "Variable", "\"v\"" }, { "PollingTimeMs", "\"1\"" } } },
            { "CCmdIOPInputTiesVariablePermanently",
                { { "Name", "\"p\"" }, { "Variable", "\"v\"" }, { "PollingTimeMs", "\"1\"" }, { "InitialValue", "1" },
                    { "RangeMin", "0" }, { "RangeMax", "2" } } },
            { "CCmdIOPStepperExecuteMotion",
                { { "StepperName", "\"s\"" }, { "Steps", "\"1\"" }, { "MaxTimeUs", "\"1\"" } } },
            { "CCmdIOPStepperMove",
                { { "Name", "\"s\"" }, { "QuaterSteps", "1" }, { "MotionMode", "\"m\"" }, { "Forward", "1" },
                    { "EndCondition", "\"e\"" }, { "DigitalInput", "\"\"" } } },
            { "CCmdIOPStepperMoveToSensor",
                { { "StepperName", "\"s\"" }, { "Steps", "\"1\"" }, { "EndCondition", "\"e\"" },
                    { "DigitalInput", "\"\"" }, { "RemainingStepsToSensor", "\"r\"" } } },
            { "CCmdIOPStepperSetMotionStrategy",
                { { "StepperName", "\"s\"" }, { "FileName", "\"f\"" }, { "StrategyName", "\"n\"" } } },
            { "CCmdIOPUartDeviceOpen", { { "UartDeviceName", "\"u\"" } } },
            { "CCmdIOPUartDeviceClose", { { "UartDeviceName", "\"u\"" } } },
            { "CCmdIOPUartDeviceReset", { { "UartDeviceName", "\"u\"" } } },
            { "CCmdIOPUartDeviceSetBaudrate", { { "UartDeviceName", "\"u\"" }, { "Baudrate", "9600" } } },
            { "CCmdIOPUartDeviceSetProperties",
                { { "UartDeviceName", "\"u\"" }, { "Baudrate", "9600" }, { "Parity", "0" } } },
            { "CCmdIOPUartWriteAsciiString", { { "UartDeviceName", "\"u\"" }, { "AsciiData", "\"d\"" } } },
            { "CCmdIOPUartReadNumericValue", { { "UartDeviceName", "\"u\"" }, { "VariableName", "\"v\"" } } },
            { "CCmdIOPTestUART", { { "Name", "\"u\"" }, { "TimeoutMs", "1" } } },
            { "CCmdIOPTestCommunicationChannel", { { "Name", "\"c\"" }, { "Text", "\"t\"" }, { "TimeoutMs", "1" } } },
            { "CCmdIOPIicDeviceRead", { { "IicDeviceName", "\"i\"" }, { "StartAddress", "1" } } },
            { "CCmdIOPIicDeviceWrite",
                { { "IicDeviceName", "\"i\"" }, { "StartAddress", "1" }, { "AsciiData", "\"d\"" } } },
            { "CCmdIOPStreamDeviceWriter", { { "StreamDeviceName", "\"s\"" }, { "AsciiData", "\"d\"" } } },
            { "CCmdIOPUartReadAndAnalyseThreadTension",
                { { "UartDeviceName", "\"u\"" }, { "Window1", "210" }, { "Window1Size", "0" },
                    { "Window1Variable", "\"a\"" }, { "Window2", "210" }, { "Window2Size", "0" },
                    { "Window2Variable", "\"b\"" }, { "ActualValueTraceVariable", "\"c\"" },
                    { "Window1TraceVariable", "\"d\"" }, { "Window2TraceVariable", "\"e\"" }, { "FrameSize", "1" } } },
        };
        return all;
    }

    class IopCommandsTest : public IopCmdTest {
    protected:
        // The command's element with its attributes but the one left out.
        static std::string without(const CCommand& command, const char* left)
        {
            std::string body;
            // Attributes keep the table's order, and a null left drops none. For
            // CCmdIOPAnalogOutputSetValue with "Name" left out, the body holds Value alone. The
            // name is compared as a std::string because two char pointers would compare by
            // address.
            for (const auto& [name, text] : command.attributes)
                if (left == nullptr || std::string(name) != left)
                    body += value(name, text);
            return element(command.name, body);
        }
        // Loads the script without running it on the script thread.
        bool loads(const std::string& command)
        {
            const std::string text = script({ command });
            bool loaded = false;
            // The lambda uses text and loaded through references to locals, so it must have
            // finished before loaded is returned. The executer lives only inside the lambda and so
            // is made and destroyed on the same thread.
            mSessions->on([&] {
                CMDI::CCmdExecuter executer(mSessions->thread());
                loaded = executer.loadScriptString(text);
            });
            return loaded;
        }
    };

    TEST_F(IopCommandsTest, EachClassIsMadeByItsOwnName)
    {
        // Made on the script thread, where their timers belong.
        mSessions->on([] {
            for (const CCommand& command : commands()) {
                SCOPED_TRACE(command.name);
                // The test owns the command it gets; it is deleted at the end of each round, still
                // on the script thread.
                std::unique_ptr<CMDI::ICmd> made(CMDI::ICmdFactory::getInstance().createCommand(command.name));
                // A failed ASSERT leaves the lambda only: the remaining commands are skipped, but
                // the count below is still checked.
                ASSERT_NE(made, nullptr);
                EXPECT_STREQ(made->getClassName(), command.name);
            }
        });
        EXPECT_EQ(commands().size(), 30u) << "the family as the factory holds it";
    }

    TEST_F(IopCommandsTest, EveryAttributeIsMandatory)
    {
        for (const CCommand& command : commands()) {
            SCOPED_TRACE(command.name);
            // The complete command has to load first; otherwise a failure below would not prove
            // that the missing attribute caused it. The longest command here has 11 attributes and
            // is loaded 12 times.
            EXPECT_TRUE(loads(without(command, nullptr)));
            for (const auto& attribute : command.attributes) {
                SCOPED_TRACE(attribute.first);
                // Drops the lines of earlier loads, so the message found below comes from this
                // one.
                clearLines();
                EXPECT_FALSE(loads(without(command, attribute.first)));
                // The reader names the attribute it misses.
                EXPECT_FALSE(linesWith(std::string("failed to parse ISimpleAttribute: ") + attribute.first).empty());
            }
        }
        // A missing attribute is the script's mistake, so it must be traced and refused without
        // raising an assertion.
        EXPECT_EQ(assertionCount(), 0u);
    }

} // namespace
} // namespace IOPI::test
