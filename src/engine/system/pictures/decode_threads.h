// The threads that decode pictures while the main thread goes on: a queue of tasks, each run once,
// either by one of the threads or, when it is needed before any of them took it, by the thread
// that needs it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Work done on threads of its own, in the order it was posted. Only decoding goes there
// (SDL_image and our readers are thread-safe); textures are made on the main thread.
class TDecodeThreads {
public:
    struct TTask;

    // count: how many threads; 0 runs every task on the thread that finishes it.
    explicit TDecodeThreads(int count);
    ~TDecodeThreads();  // work not started is dropped; work running is waited for

    // One fewer than the processors (one at least, three at most): the main thread decodes the
    // picture it needs now itself, and uploads and draws beside them.
    static int DefaultCount();

    std::shared_ptr<TTask> Post(std::function<void()> work);
    // Returns once the task has run: at once on this thread when no thread has started it, so
    // that the picture needed now never waits behind those queued before it.
    void Finish(const std::shared_ptr<TTask>& task);
    bool Finished(const TTask& task);

private:
    void Serve();
    // Runs a task taken off the queue; held is locked on entry and on return.
    void Run(std::unique_lock<std::mutex>& held, TTask& task);

    int threadCount;
    std::mutex lock;
    std::condition_variable posted, finished;
    std::deque<std::shared_ptr<TTask>> queue;
    std::vector<std::thread> threads;  // started with the first task
    bool stopping = false;
};
