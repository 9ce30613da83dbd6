#pragma once

namespace vt {

// Sets a flag for the life of a scope and clears it when the scope ends, however it ends: a
// re-entry guard, or a state that holds only while a call runs.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

} // namespace vt
