#pragma once

#include <memory>

namespace TCSI {
class CObservableBool;
}

namespace USSI {

// The value of a message class's last delivered message and its observable,
// which comes with the first one. The class's channel lock guards both.
class CLastValue {
public:
    explicit CLastValue(const char* observableName);
    ~CLastValue();

    void store(bool value);
    bool get() const { return mValue; }

private:
    const char* mName;
    bool mValue = false;
    std::unique_ptr<TCSI::CObservableBool> mObservable;
};

} // namespace USSI
