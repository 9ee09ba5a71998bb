// The queue, its threads, and finishing a task on the thread that needs it.
#include "engine/system/pictures/decode_threads.h"

#include <SDL_image.h>

#include <algorithm>
#include <system_error>

// State moves from Queued to Running to Done and changes only under lock. Finish reads it to
// decide whether to run a queued task itself or wait for a running one.
struct TDecodeThreads::TTask {
    enum class TState { Queued, Running, Done };
    std::function<void()> work;
    TState state = TState::Queued;
};

TDecodeThreads::TDecodeThreads(int count) : threadCount(std::max(count, 0)) {}

// Tasks still queued are dropped without running; join waits only for tasks already running.
TDecodeThreads::~TDecodeThreads() {
    {
        std::lock_guard<std::mutex> held(lock);
        stopping = true;
        queue.clear();
    }
    posted.notify_all();
    for (std::thread& thread : threads) thread.join();
}

// 8 cores give 3 threads; one core, or a count the system cannot report, gives 1.
int TDecodeThreads::DefaultCount() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)) - 1;
}

std::shared_ptr<TDecodeThreads::TTask> TDecodeThreads::Post(std::function<void()> work) {
    auto task = std::make_shared<TTask>();
    task->work = std::move(work);
    if (threadCount == 0) return task;
    {
        std::lock_guard<std::mutex> held(lock);
        queue.push_back(task);
        // IMG_Init and thread creation happen once, on the first Post. If making a thread throws,
        // threadCount shrinks to the threads made; at 0, later tasks are run only by Finish.
        if (threads.empty()) {
            // SDL_image sets its decoders up on first use; do it here, before two threads race to.
            IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
            try {
                for (int i = 0; i < threadCount; ++i) threads.emplace_back(&TDecodeThreads::Serve, this);
            } catch (const std::system_error&) {
                // Fewer threads, or none: then each task runs when it is finished.
                threadCount = static_cast<int>(threads.size());
            }
        }
    }
    posted.notify_one();
    return task;
}

void TDecodeThreads::Finish(const std::shared_ptr<TTask>& task) {
    std::unique_lock<std::mutex> held(lock);
    if (task->state == TTask::TState::Queued) {
        // Erasing finds nothing for a task that was never queued because there were no threads.
        std::erase(queue, task);
        Run(held, *task);
        return;
    }
    finished.wait(held, [&] { return task->state == TTask::TState::Done; });
}

bool TDecodeThreads::Finished(const TTask& task) {
    std::lock_guard<std::mutex> held(lock);
    return task.state == TTask::TState::Done;
}

void TDecodeThreads::Serve() {
    std::unique_lock<std::mutex> held(lock);
    while (true) {
        posted.wait(held, [&] { return stopping || !queue.empty(); });
        if (stopping) return;
        std::shared_ptr<TTask> task = std::move(queue.front());
        queue.pop_front();
        Run(held, *task);
    }
}

// work runs without the lock, and notify_all wakes every Finish waiting, whichever task it waits
// for.
void TDecodeThreads::Run(std::unique_lock<std::mutex>& held, TTask& task) {
    task.state = TTask::TState::Running;
    held.unlock();
    task.work();
    held.lock();
    task.state = TTask::TState::Done;
    task.work = nullptr;
    finished.notify_all();
}
