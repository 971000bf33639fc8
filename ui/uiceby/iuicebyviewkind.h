#pragma once

#include <cstdint>

namespace UICEby {

// What the embroidery control asks of the design view drawer: which view it
// paints (0 editing, 1 stitch-out start, 2 stitching, 5 stopped). The
// embroidery drawing derives the real drawer. UI thread.
class IUICEbyViewKind {
public:
    IUICEbyViewKind() = default;
    IUICEbyViewKind(const IUICEbyViewKind&) = delete;
    IUICEbyViewKind& operator=(const IUICEbyViewKind&) = delete;
    virtual ~IUICEbyViewKind() = default;

    virtual void setViewKind(std::int32_t kind) = 0;
};

} // namespace UICEby
