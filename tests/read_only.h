#pragma once
// A save the game truly cannot write. File modes alone do not stop root (the
// tests often run as root on CI), so while a NoWriteOverride is alive this
// thread gives up the capabilities that write through file modes, and
// WithoutWriteOverride() prefixes a command so that the program it starts
// cannot regain them.
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>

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

// A disk that fills up, for this process, while a FullDisk is alive: every
// write to a file fails as on a full disk (the file size limit drops to
// zero, and its signal is ignored so that the write returns an error
// instead). Reading goes on.
class FullDisk {
public:
    FullDisk() {
        if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        active_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~FullDisk() {
        if (!active_) return;
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool active() const { return active_; }

private:
    rlimit saved_{};
    void (*handler_)(int) = SIG_DFL;
    bool active_ = false;
};
