#pragma once

#include "links/adx/ccmdbase.h"

#include <cstdint>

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
    PLAI::IPersistenceMGR* getPersistence() const { return mPersistence; }

private:
    CADXParamHandler* mParamHandler;
    PLAI::IPersistenceMGR* mPersistence;
};

} // namespace ADX
