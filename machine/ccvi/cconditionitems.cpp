/*
 * Translates between condition item ids and names with a single table in which the position of a
 * name is its id. From id to name it is a range-checked index, from name to id a linear search.
 * Both directions fall back to entry 0, so bad input ends at "UNDEFINED" and never outside the
 * table. Inserting or moving an entry renumbers the ones behind it.
 */
#include "machine/ccvi/cconditionitems.h"

#include <iterator>

namespace CCVI {

namespace {

    // By id; the end marker "LAST_ENUM" is the count.
    constexpr const char* kItemNames[] = {
        "UNDEFINED",
        "AdequateSewingTool",
        "SuitableSewingCoordinates",
        "VsrFootAttached",
        "ValidEbyStitchPos",
        "AttachEmbroideryModule",
        "ModuleConnectionOk",
        "EmbroideryModuleReady",
        "EmbroideryModuleReadyForCommand",
        "EmbroideryModuleCalibrated",
        "EmbroideryValidZudavarevHoop",
        "MegaHoopUpper",
        "MegaHoopMiddle",
        "MegaHoopLower",
        "AttachEmbroideryHoop",
        "AttachEmbroideryPresserFoot",
        "AttachSewPresserFoot",
        "AttachLargeHoop",
        "DetachEmbroideryHoop",
        "FeedDogLowered",
        "FeedDogRaised",
        "NeedleZPositionTop",
        "OpticalFilterSet",
        "PresserFootLowered",
        "PresserFootRaised",
        "RepositionToMegaHoopLower",
        "RepositionToMegaHoopMiddle",
        "RepositionToMegaHoopUpper",
        "ThreaderLowered",
        "ThreaderRaised",
        "LowerBobbinRecognized",
        "PresserFootNeedleBarClearance",
        "PresserFootFeedDogClearance",
        "PresserFootUpperFeedYClearance",
        "UpperThreadInserted",
        "UpperThreadNotInserted",
        "LowerThreadInserted",
        "LowerThreadNotInserted",
        "MainDriveUnblocked",
        "LowerBobbinThreadedCorrectly",
        "LowerThreadLevelOk",
        "ThreaderClearance",
        "CNSUnblocked",
        "SwivelClosed",
        "HookTurnedIn",
        "ThreadTensionOk",
        "ThreadTensionCalibrated",
        "ThreadTensionNotTooLow",
        "ThreadTensionNotTooHigh",
        "PreparedForSewing",
        "PreparedForEmbroidery",
        "MainShaftPositionSynchronized",
        "AttachLargeHoopToCalibrate",
        "AttachMegaHoopToCalibrate",
        "AttachJumboHoopToCalibrate",
        "AttachMaxiHoopToCalibrate",
        "AttachSquareHoopToCalibrate",
        "UpperFeedDeactivated",
        "UpperFeedActivated",
        "UpperThreadPreloadSensorNotTriggered",
        "PunchToolsClearance",
        "CutToolsClearance",
        "CrystalToolsClearance",
        "PaintToolsClearance",
        "LoopingToolsClearance",
        "CouchingToolsClearance",
        "EmbroideryToolsClearance",
        "CrystalFillLevelReached",
        "RemoveCrystalContainer",
        "ThreadlessStitchingActivated",
        "ThreadlessStitchingDeactivated",
        "SelectedPresserfootFitsToOptic",
        "ThreadIsCut",
        "FrontCoverIsClosed",
        "FrontCoverIsOpen",
        "StitchIsSelected",
        "False",
    };
    // Adding or dropping a name without adjusting kConditionItemCount stops the build here. Only
    // the size is compared: two swapped names would still compile, although kMainDriveUnblocked
    // relies on position 38 and kMainShaftPositionSynchronized on position 51.
    static_assert(std::size(kItemNames) == kConditionItemCount);

} // namespace

const char* getConditionItemName(std::int32_t id)
{
    // Id 76 gives the last entry, "False"; 77 and -1 both give "UNDEFINED". The pointer refers to
    // static text, so it stays valid and is not the caller's to free.
    return id >= 0 && id < kConditionItemCount ? kItemNames[id] : kItemNames[0];
}

std::int32_t getConditionItemId(const std::string& name)
{
    for (std::int32_t id = 0; id < kConditionItemCount; ++id)
        if (name == kItemNames[id])
            return id;
    // "UNDEFINED" itself also yields 0, from the loop, so the id alone does not tell it from an
    // unknown name.
    return 0;
}

} // namespace CCVI
