/*
 * Runs each task on a thread of its own, with one mutex guarding the worker list; finished threads
 * are joined at the next enqueue or at shutdown.
 */
#include "fakeservice/core/FakeThreadQueue.h"

FakeThreadQueue::~FakeThreadQueue()
{
    shutdown();
}

void FakeThreadQueue::enqueue(std::function<void()> fn)
{
    std::scoped_lock lock(_mutex);
    ReapFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    _workers.push_back({std::thread([fn = std::move(fn), done] {
                            fn();
                            done->store(true);
                        }),
                        done});
}

void FakeThreadQueue::shutdown()
{
    std::list<Worker> workers;
    {
        // Only the swap is locked, so the joins below run without the mutex, and a second call
        // finds an empty list.
        std::scoped_lock lock(_mutex);
        workers.swap(_workers);
    }
    for (auto& worker : workers) {
        if (worker.thread.joinable())
            worker.thread.join();
    }
}

void FakeThreadQueue::ReapFinished()
{
    for (auto it = _workers.begin(); it != _workers.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = _workers.erase(it);
        } else {
            ++it;
        }
    }
}
