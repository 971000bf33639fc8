#pragma once

#include <memory>

namespace EMMCmd {

class IEbyStartPositionIsInHoopArea;
class IGetEbyHoopType;
class IModuleMoveParameters;
class IMoveModuleDriveRunning;
class IMoveModuleOffset;
class IMoveModuleToReferencePosition;

// The installed module generation's move objects and queries for the
// script commands. "create" gives a new object the caller owns; "get" one
// the creator keeps.
class IModuleCmdCreator {
public:
    virtual ~IModuleCmdCreator() = default;
    // Null while the creator has none. Shared: a command that asks the
    // module holds its query to the answer, though the creator has made a
    // new one meanwhile.
    virtual std::shared_ptr<IGetEbyHoopType> getHoopTypeQuery() = 0;
    virtual IEbyStartPositionIsInHoopArea* createStartPositionCheck() = 0;
    virtual IMoveModuleDriveRunning* getMoveModuleDriveRunning() = 0;
    virtual IMoveModuleOffset* createMoveModuleOffset() = 0;
    virtual IModuleMoveParameters* createModuleMoveParameters() = 0;
    virtual IMoveModuleToReferencePosition* createMoveModuleToReferencePosition() = 0;

    // The installed creator; asking before one is installed is a program
    // error.
    static IModuleCmdCreator* getInstance();
    // Once; a second one or none is a program error.
    static void setInstance(IModuleCmdCreator* creator);
    static void removeInstance();
    // False once the prepare-termination has removed the creator, and with
    // it what it kept.
    static bool isInstalled();
};

} // namespace EMMCmd
