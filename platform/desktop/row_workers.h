#pragma once
// A few threads kept for the renderer's life that share out the rows of a
// picture: each band of rows is drawn by one thread, the caller's included.
// Every pixel is worked out from the same inputs whichever band it falls in,
// so the picture does not depend on how many threads there are.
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
    void Run(int rows, const std::function<void(int first, int end)>& work);
    int bands() const { return static_cast<int>(threads_.size()) + 1; }

    static int DefaultHelpers();

private:
    void Loop(int band);
    void Band(int band, int bands);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(int, int)>* work_ = nullptr;
    int rows_ = 0, bandsNow_ = 1, pending_ = 0;
    long generation_ = 0;
    bool quit_ = false;
};

}  // namespace engine::desktop
