#pragma once
// A few threads kept for the renderer's life that share out the rows of a
// picture: the rows are cut into a few more bands than there are threads,
// and each thread, the caller's included, takes the next band left until
// none is. A thread the system is slow to wake (a busy machine) then costs
// the frame nothing: the others take its bands. Every pixel is worked out
// from the same inputs whichever band it falls in, so the picture does not
// depend on how many threads there are.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::desktop {

class RowWorkers {
public:
    // `helpers`: threads besides the caller's (by default one less than the
    // processor's cores, at most 7).
    explicit RowWorkers(int helpers = DefaultHelpers());
    ~RowWorkers();
    RowWorkers(const RowWorkers&) = delete;
    RowWorkers& operator=(const RowWorkers&) = delete;

    // Calls work(first, end) for bands covering rows [0, rows) and returns
    // once all are done.
    void Run(int rows, const std::function<void(int first, int end)>& work) { Run(rows, kRowsPerBand, work); }
    // The same for items worth a band each from `perBand` of them on.
    void Run(int items, int perBand, const std::function<void(int first, int end)>& work);
    int bands() const { return static_cast<int>(threads_.size()) + 1; }

    static int DefaultHelpers();
    static constexpr int kRowsPerBand = 32;  // fewer rows than this are not worth a thread

private:
    void Loop();
    // Works bands of this round until none is left; called and returns with
    // the lock held.
    void TakeBands(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(int, int)>* work_ = nullptr;
    // Of this round; written under the lock, also read by threads spinning
    // without it.
    int rows_ = 0, bandsNow_ = 1, next_ = 0;
    std::atomic<int> done_{0};
    std::atomic<long> generation_{0};
    std::atomic<bool> quit_{false};
};

}  // namespace engine::desktop
