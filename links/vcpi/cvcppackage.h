#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

namespace VCPI {

// One package of the accessory link, header first. Inside the machine every
// package has the extended header (source and destination); only the link's
// ping has the small one. The bytes never change after construction; holders
// share the package by counting.
class CVCPPackage {
public:
    static constexpr std::uint8_t kStartByte = 0xAA;
    static constexpr std::size_t kSmallHeaderSize = 4;
    static constexpr std::size_t kExtendedHeaderSize = 8;
    // Addresses.
    static constexpr std::int32_t kMachine = 0;
    static constexpr std::int32_t kUartPeer = 1;

    explicit CVCPPackage(std::string bytes);
    virtual ~CVCPPackage() = default;
    CVCPPackage(const CVCPPackage&) = delete;
    CVCPPackage& operator=(const CVCPPackage&) = delete;

    void addRef();
    // Destroys the package with its last reference.
    void release();
    std::int32_t getRefCount() const { return mCount.load(std::memory_order_relaxed); }

    const std::string& getBytes() const { return mBytes; }
    // More than 3 bytes, the start byte, header type 0 or 1.
    bool isValid() const;
    bool isSmallHeader() const;
    // -1 when invalid.
    std::int32_t getProtocolId() const;
    std::int32_t getPayloadLength() const;
    // -1 when invalid or shorter than the extended header.
    std::int32_t getSource() const;
    std::int32_t getDestination() const;
    // 0 when invalid or past the package's bytes.
    std::uint8_t getPayloadByte(std::int32_t index) const;

private:
    std::uint8_t at(std::size_t index) const { return static_cast<std::uint8_t>(mBytes[index]); }

    std::string mBytes;
    std::atomic<std::int32_t> mCount { 0 };
};

// A counted reference to a package.
class CVCPPackagePtr {
public:
    CVCPPackagePtr() = default;
    explicit CVCPPackagePtr(CVCPPackage* package)
        : mPackage(package)
    {
        if (mPackage != nullptr)
            mPackage->addRef();
    }
    CVCPPackagePtr(const CVCPPackagePtr& other)
        : CVCPPackagePtr(other.mPackage)
    {
    }
    CVCPPackagePtr(CVCPPackagePtr&& other) noexcept
        : mPackage(std::exchange(other.mPackage, nullptr))
    {
    }
    CVCPPackagePtr& operator=(CVCPPackagePtr other) noexcept
    {
        std::swap(mPackage, other.mPackage);
        return *this;
    }
    ~CVCPPackagePtr() { reset(); }

    void reset()
    {
        if (CVCPPackage* package = std::exchange(mPackage, nullptr))
            package->release();
    }
    CVCPPackage* get() const { return mPackage; }
    CVCPPackage* operator->() const { return mPackage; }
    CVCPPackage& operator*() const { return *mPackage; }
    bool isNull() const { return mPackage == nullptr; }
    explicit operator bool() const { return mPackage != nullptr; }

private:
    CVCPPackage* mPackage = nullptr;
};

// A new package of the bytes, held by the reference.
inline CVCPPackagePtr makePackage(std::string bytes) { return CVCPPackagePtr(new CVCPPackage(std::move(bytes))); }

} // namespace VCPI
