#pragma once

// The sewing side's parts the processor front builds on: the command
// generators, the combination suppliers, the editors and the stitch
// manager's timer object. The front takes them from one creation point,
// which the sewing side replaces with its own.

#include "parameters/pari/cparameter.h"
#include "usp/usp/ccommand.h"
#include "usp/usp/ioperand.h"
#include "usp/usp/iswccommandgenerator.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace SDDI {
class CDeviceCatalogReader;
class CDeviceCatalogWriter;
}

namespace USPI {
class IUniversalSewingProcessorParameterObserver;
class IUniversalSewingProcessorUserCB;
} // namespace USPI

namespace PLAI {
class IInstanceUpdateOperator;
}

namespace USP {

class CProcessor;
class IElementTreeEditor;
class IElementTreePacker;
class IStitchManager;
class IUspManager;

// The regular command generator: the compiler's stream through its
// regular-sewing, back-stepping and restoring strategies.
class ISwcRegularSupplier : public ISwcCommandGenerator {
public:
    virtual void activateCurrentStrategy() = 0;
    virtual bool isRegularSewing() const = 0;
    // Rebuilds the list at the position when the current strategy asks.
    virtual void refreshCommandList(std::int32_t pattern, std::int32_t segment, std::int32_t action) = 0;
    virtual void prepareCommandList(std::int32_t pattern, std::int32_t segment, std::int32_t action) = 0;
    // Entries beyond it leave only as new ones arrive.
    virtual void setHistoryCapacity(std::size_t capacity) = 0;
    virtual void switchToBackStepping() = 0;
    virtual void switchToRestoring() = 0;
    virtual void switchToRegularSewing(std::int32_t pattern) = 0;
    virtual void activateAndPrepare(std::int32_t pattern) = 0;
    // Takes over the compiler's current position.
    virtual void takeOverPosition() = 0;
    virtual void notifyStrategy(float length, std::int32_t pattern, std::int32_t segment) = 0;
    virtual void passToStrategy(std::int32_t arg) = 0;
    virtual void registerControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* observer) = 0;
};

// A generator that plays a list of commands: the add-on (securing) and the
// tie-up stitches.
class ISwcListGenerator : public ISwcCommandGenerator {
public:
    virtual void setCommandList(const RcCommandList& commands) = 0;
    virtual bool isRunning() const = 0;
    virtual void setRunning(bool running) = 0;
    virtual bool isReady() const = 0;
    virtual void restartList() = 0;
    // What is left of the tie-up's feeds.
    virtual void getRemainder(float& first, float& second) const = 0;
};

// Where the stitch manager's combination comes from, in single or in
// combination mode.
class ISwcCombinationSupplier {
public:
    using TReader = SDDI::CDeviceCatalogReader;

    virtual ~ISwcCombinationSupplier() = default;
    // Null when the reader delivers none.
    virtual RcElementPtr loadCombination(TReader* reader) = 0;
    virtual bool loadAndInsertPattern(TReader* reader, std::int32_t pattern) = 0;
    virtual bool loadPatternIntoCombination(
        TReader* reader, std::int32_t pattern, USPI::IUniversalSewingProcessorUserCB* callback)
        = 0;
    virtual bool removePattern(std::int32_t pattern) = 0;
    // The removal with the reload of the sewing process; without reload
    // (noReload) the caller reloads after a further removal.
    virtual bool removePatternFromCombination(
        std::int32_t pattern, USPI::IUniversalSewingProcessorUserCB* controller, bool noReload)
    {
        (void)controller;
        (void)noReload;
        return removePattern(pattern);
    }
    virtual void clearParameterLayer(std::int32_t pattern, std::int32_t segment, std::int32_t key) = 0;
    virtual void clearUserSettings(std::int32_t index, RcElementPtr element) = 0;
    // Failures are raised through the exception manager.
    virtual void saveCombination(SDDI::CDeviceCatalogWriter* writer) = 0;
    virtual bool saveSettings(std::int32_t arg) = 0;
    // Commits the compiler's Temp layer to its User layer.
    virtual bool saveTempSettingsToUser() = 0;
    virtual void resetSettings(std::int32_t scope) = 0;
    virtual void setElementPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action) = 0;
    virtual void setCombination(RcElementPtr combination) = 0;
    virtual RcElementPtr getCombination() const = 0;
    virtual void getTitle(std::string& title) const = 0;
    virtual std::uint16_t getObjectId() const = 0;
    virtual bool isCombinationEmpty() const = 0;
};

// The editors the stitch manager runs on the tree editor's combination.
class ISwcConnectingStitchEditor {
public:
    virtual ~ISwcConnectingStitchEditor() = default;
    // The connecting stitches of a combination about to be activated.
    virtual bool preProcess(RcElementPtr& combination) = 0;
    // Whether the tree must be selected again, and up to two changed
    // patterns (-1 for none); the parameter may come back as the index of
    // the pattern to select.
    virtual bool evaluate(PARI::CParameterPtr& parameter, bool& reselect, std::int32_t& first, std::int32_t& second) = 0;
    // Whether the pattern may go, and its connecting pattern (-1 for none).
    virtual bool mayRemove(std::int32_t pattern, std::int32_t& connecting) = 0;
};

class ISwcElongationEditor {
public:
    virtual ~ISwcElongationEditor() = default;
    virtual bool execute(std::int32_t pattern, bool flag) = 0;
};

// The stitch manager's timer object: its expiry reprocesses the
// combination.
class IStitchManagerHelper {
public:
    virtual ~IStitchManagerHelper() = default;
    virtual void restart() = 0;
};

// The writer of one stitch file: the caller hands it relative steps in
// micrometres in sewing order and decides which record comes when.
class ISwcExpGenerator {
public:
    virtual ~ISwcExpGenerator() = default;
    // Empties the records of the file.
    virtual void reset() = 0;
    virtual void addStitch(std::int32_t x, std::int32_t y) = 0;
    // A step without penetration.
    virtual void addMove(std::int32_t x, std::int32_t y) = 0;
    // Told once, before the first record of a design.
    virtual void start() = 0;
    // The end record.
    virtual void finish() = 0;
    // The base names of the two kinds of file.
    virtual void getMonochromeName(std::string& name) const = 0;
    virtual void getMultiColorName(std::string& name) const = 0;
    // Stores the records under the file name; whether they were written.
    virtual bool save(const std::string& fileName) = 0;
};

// The one creation point of the sewing side's parts; null where a part is
// not offered.
class ISwcPartFactory {
public:
    virtual ~ISwcPartFactory() = default;
    virtual ISwcRegularSupplier* createRegularSupplier(CProcessor* processor) = 0;
    virtual ISwcListGenerator* createAddOnGenerator(CProcessor* processor) = 0;
    virtual ISwcListGenerator* createTieUpGenerator(CProcessor* processor) = 0;
    virtual ISwcCombinationSupplier* createCombinationSupplier(bool combinationMode, IStitchManager* manager,
        CProcessor* processor, IElementTreeEditor* editor, IElementTreePacker* packer)
        = 0;
    virtual ISwcConnectingStitchEditor* createConnectingStitchEditor(
        ISwcCombinationSupplier* supplier, IStitchManager* manager, IUspManager* root)
        = 0;
    virtual ISwcElongationEditor* createElongationEditor(
        bool integerOnly, ISwcCombinationSupplier* supplier, IStitchManager* manager, IUspManager* root)
        = 0;
    virtual IStitchManagerHelper* createStitchManagerHelper(IStitchManager* manager) = 0;
    // The command object that resets the setting of the id in the stored
    // property streams; none where the sewing side offers none.
    virtual PLAI::IInstanceUpdateOperator* createResetSingleSetting(std::int32_t) { return nullptr; }
    // A writer of stitch files; none where the sewing side offers none.
    virtual ISwcExpGenerator* createExpGenerator() { return nullptr; }

    // The creation point in use: the plain parts until the sewing side
    // installs its own.
    static ISwcPartFactory& get();
    // Null goes back to the plain parts; the factory is not owned.
    static void install(ISwcPartFactory* factory);
};

} // namespace USP
