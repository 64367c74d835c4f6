#pragma once
// Gives every connection a thread of its own. A fixed pool would let idle keep-alive
// connections and scripted delays starve new requests; a test peer must never queue.
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include <httplib.h>

class FakeThreadQueue : public httplib::TaskQueue
{
public:
    ~FakeThreadQueue() override;
    void enqueue(std::function<void()> fn) override;
    // Waits for every connection thread to end.
    void shutdown() override;

private:
    struct Worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void ReapFinished();

    std::mutex _mutex;
    std::list<Worker> _workers;
};
