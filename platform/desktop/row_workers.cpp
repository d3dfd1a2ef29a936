#include "platform/desktop/row_workers.h"

#include <algorithm>

namespace engine::desktop {

namespace {
constexpr int kRowsPerBand = 32;  // fewer rows than this are not worth a thread
}

int RowWorkers::DefaultHelpers() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, 7);
}

RowWorkers::RowWorkers(int helpers) {
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { Loop(i + 1); });
}

RowWorkers::~RowWorkers() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void RowWorkers::Band(int band, int bands) {
    int first = rows_ * band / bands, end = rows_ * (band + 1) / bands;
    if (first < end) (*work_)(first, end);
}

void RowWorkers::Run(int rows, const std::function<void(int, int)>& work) {
    if (rows <= 0) return;
    int bands = std::min(this->bands(), std::max(1, rows / kRowsPerBand));
    if (bands == 1) {
        work(0, rows);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        rows_ = rows;
        bandsNow_ = bands;
        pending_ = bands - 1;
        ++generation_;
    }
    wake_.notify_all();
    Band(0, bands);
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return pending_ == 0; });
    work_ = nullptr;
}

void RowWorkers::Loop(int band) {
    long seen = 0;
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
        if (quit_) return;
        seen = generation_;
        int bands = bandsNow_;
        lock.unlock();
        if (band >= bands) continue;  // this round needs fewer threads
        Band(band, bands);
        lock.lock();
        if (--pending_ == 0) finished_.notify_one();
    }
}

}  // namespace engine::desktop
