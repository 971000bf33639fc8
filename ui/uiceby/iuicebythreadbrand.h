#pragma once

namespace UICEby {

// What the colour wheel asks of the thread brands: the current thread list
// maps every stop layer of the document to its nearest thread. The thread
// brands of the embroidery sub-application derive from it. UI thread.
class IUICEbyThreadBrand {
public:
    IUICEbyThreadBrand() = default;
    IUICEbyThreadBrand(const IUICEbyThreadBrand&) = delete;
    IUICEbyThreadBrand& operator=(const IUICEbyThreadBrand&) = delete;
    virtual ~IUICEbyThreadBrand() = default;

    // onlyOtherBrands: leave the layers already of the current brand.
    virtual void mapAllStopLayers(bool onlyOtherBrands) = 0;
};

} // namespace UICEby
