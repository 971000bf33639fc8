#pragma once

namespace ASL {

// The answer of the mode machine to a mode query.
class IModeCB {
public:
    virtual ~IModeCB() = default;
    virtual void modeIsNone() = 0;
    virtual void modeIsStitchRegulator() = 0;
    virtual void modeIsSensorTest() = 0;
};

} // namespace ASL
