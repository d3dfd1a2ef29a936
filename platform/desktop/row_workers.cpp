#include "platform/desktop/row_workers.h"

#include <algorithm>
#include <chrono>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::desktop {

namespace {
constexpr int kBandsPerThread = 3;  // spare bands for the threads that start first
// A frame's rounds follow each other within a fraction of a millisecond:
// a thread waiting this long on its own, awake, is there for the next one
// without the kernel putting it to sleep and waking it again.
constexpr auto kSpin = std::chrono::microseconds(100);

// Waits awake until `ready` or kSpin has passed; whether it is ready.
template <class Ready>
bool SpinUntil(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready()) return true;
#if defined(__SSE2__)
            _mm_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= until) return ready();
    }
}
}

int RowWorkers::DefaultHelpers() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, 7);
}

RowWorkers::RowWorkers(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this] { Loop(); });
}

RowWorkers::~RowWorkers() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void RowWorkers::TakeBands(std::unique_lock<std::mutex>& lock) {
    // The round cannot end (and the next begin) while a band is being worked,
    // so what is read here stays valid outside the lock.
    while (work_ && next_ < bandsNow_) {
        int band = next_++, bands = bandsNow_;
        int first = rows_ * band / bands, end = rows_ * (band + 1) / bands;
        const auto& work = *work_;
        lock.unlock();
        work(first, end);
        lock.lock();
        if (++done_ == bands) finished_.notify_one();
    }
}

void RowWorkers::Run(int rows, int perBand, const std::function<void(int, int)>& work) {
    if (rows <= 0) return;
    int bands = std::min(this->bands() * kBandsPerThread, std::max(1, rows / std::max(1, perBand)));
    if (bands == 1) {
        work(0, rows);
        return;
    }
    std::unique_lock lock(mutex_);
    work_ = &work;
    rows_ = rows;
    bandsNow_ = bands;
    next_ = done_ = 0;
    ++generation_;
    // Only as many helpers as there are bands for besides the caller's: a
    // helper woken for nothing costs the kernel a switch to it and back.
    const int wake = std::min(bands - 1, static_cast<int>(threads_.size()));
    if (wake == static_cast<int>(threads_.size())) {
        wake_.notify_all();
    } else {
        for (int i = 0; i < wake; ++i) wake_.notify_one();
    }
    TakeBands(lock);
    if (done_ != bands) {
        lock.unlock();
        SpinUntil([&] { return done_.load() == bands; });
        lock.lock();
    }
    finished_.wait(lock, [this] { return done_ == bandsNow_; });
    work_ = nullptr;
}

void RowWorkers::Loop() {
    long seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!quit_ && generation_ == seen) {
            lock.unlock();
            SpinUntil([&] { return quit_.load() || generation_.load() != seen; });
            lock.lock();
        }
        wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
        if (quit_) return;
        seen = generation_;
        TakeBands(lock);
    }
}

}  // namespace engine::desktop
