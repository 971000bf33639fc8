#pragma once

#include <mutex>

// A recursive lock an object offers to guard its state.
class OMProtected {
public:
  void lock() const { mutex_.lock(); }
  void unlock() const { mutex_.unlock(); }
  std::recursive_mutex& mutex() const { return mutex_; }

private:
  mutable std::recursive_mutex mutex_;
};

// Holds an OMProtected locked for a scope.
class OMGuard {
public:
  explicit OMGuard(const OMProtected& p) : p_(p) { p_.lock(); }
  ~OMGuard() { p_.unlock(); }
  OMGuard(const OMGuard&) = delete;
  OMGuard& operator=(const OMGuard&) = delete;

private:
  const OMProtected& p_;
};
