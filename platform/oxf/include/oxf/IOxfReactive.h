#pragma once

// Interfaces that generated reactive classes list among their bases beside
// OMReactive. The framework reaches the object through OMReactive; these
// only let a class be handed around by its role.
class IOxfReactive {
public:
    virtual ~IOxfReactive() = default;
};
