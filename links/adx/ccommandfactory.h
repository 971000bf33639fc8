#pragma once

#include "links/adx/ccmdbase.h"

#include <cstdint>
#include <functional>
#include <string>

namespace PLAI {
class IPersistenceMGR;
}

namespace ADX {

class CADXParamHandler;

// Makes the command named by the frame; the command reads its parameters.
class CCommandFactory {
public:
    // The handler must be given (a program error otherwise).
    explicit CCommandFactory(CADXParamHandler* paramHandler);
    virtual ~CCommandFactory() = default;

    // Null for a name not in the table; its parameter block is skipped.
    CCmdBasePtr createCommand(CADXInputStreamPtr stream, std::uint32_t frameLength);

    CADXParamHandler* getParamHandler() const { return mParamHandler; }

    // Commands of the tests, asked for a name not in the table; none in the
    // running system.
    using TExtraCommands = std::function<CCmdBasePtr(const std::string&, const CADXInputStreamPtr&, std::uint32_t)>;
    static void setExtraCommands(TExtraCommands extra);
    PLAI::IPersistenceMGR* getPersistence() const { return mPersistence; }

private:
    CADXParamHandler* mParamHandler;
    PLAI::IPersistenceMGR* mPersistence;
};

} // namespace ADX
