#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace lumivar::test
{

/** Runs body (the thread's index) on numThreads threads released together,
    so that they race, and waits for all of them. */
template <class Body>
void runOnThreadsAtOnce (int numThreads, Body&& body)
{
    std::atomic<int> ready { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < numThreads; ++t)
    {
        threads.emplace_back ([&, t]
        {
            ++ready;
            while (ready.load() < numThreads)
                std::this_thread::yield();
            body (t);
        });
    }
    for (auto& th : threads)
        th.join();
}

} // namespace lumivar::test
