#pragma once

#include <cstdint>

namespace UICEby {

// The two border reference points of the document, where one repeat of an
// endless design joins the next: read and set in design coordinates. The
// combined design document gives them to the drawers it is set on. UI thread.
class IUICEbyBorderReference {
public:
    IUICEbyBorderReference() = default;
    IUICEbyBorderReference(const IUICEbyBorderReference&) = delete;
    IUICEbyBorderReference& operator=(const IUICEbyBorderReference&) = delete;
    virtual ~IUICEbyBorderReference() = default;

    virtual void getBorderRefStartPoint(std::int32_t& x, std::int32_t& y) const = 0;
    virtual void getBorderRefEndPoint(std::int32_t& x, std::int32_t& y) const = 0;
    // relative: the offsets from the document's box; else a design point.
    virtual void setBorderRefStartPoint(std::int32_t x, std::int32_t y, bool relative) = 0;
    virtual void setBorderRefEndPoint(std::int32_t x, std::int32_t y, bool relative) = 0;
};

} // namespace UICEby
