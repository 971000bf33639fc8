#pragma once

namespace KICI {

// The key input component behind its manager.
class IKeyInputControl {
public:
    virtual ~IKeyInputControl() = default;
};

} // namespace KICI
