#pragma once
// Runs a function when the scope ends, however it ends (a return, a conversion error): for the
// redraw's bookkeeping that must happen after an early end too.
#include <utility>

template <class F>
class ScopeGuard {
public:
    explicit ScopeGuard(F f) : f_(std::move(f)) {}
    ~ScopeGuard() { f_(); }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    F f_;
};
