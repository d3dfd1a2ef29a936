#pragma once
// A save the game truly cannot write. File modes alone do not stop root (the
// tests often run as root on CI), so while a NoWriteOverride is alive this
// thread gives up the capabilities that write through file modes, and
// WithoutWriteOverride() prefixes a command so that the program it starts
// cannot regain them.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

class NoWriteOverride {
public:
    NoWriteOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~NoWriteOverride() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }
    NoWriteOverride(const NoWriteOverride&) = delete;
    NoWriteOverride& operator=(const NoWriteOverride&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

inline std::string WithoutWriteOverride() {
    return geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " : "";
}
