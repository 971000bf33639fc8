#pragma once

namespace SWC {

// What a sewing-controller object owns sits in an ordered list of these and
// is deleted in list order.
class ASwcObject {
public:
    virtual ~ASwcObject() = default;
};

} // namespace SWC
