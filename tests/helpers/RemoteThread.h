#pragma once

#include <atomic>
#include <thread>
#include <type_traits>

namespace lumivar::test
{

/** A thread that plays objects as MIDI or OSC would, while the test's thread
    edits them: it calls press (the presses counted so far) again and again,
    yielding in between, until stop(). A press that returns false (it found
    nothing to press) is not counted. */
class RemoteThread
{
public:
    template <class Press>
    explicit RemoteThread (Press press)
        : thread ([this, press]() mutable
          {
              while (! done)
              {
                  if constexpr (std::is_void_v<decltype (press (0))>)
                  {
                      press (presses.load());
                      ++presses;
                  }
                  else if (press (presses.load()))
                  {
                      ++presses;
                  }
                  std::this_thread::yield();
              }
          })
    {
    }

    ~RemoteThread()    { stop(); }

    /** Stops the thread and waits for it; the presses counted. */
    int stop()
    {
        done = true;
        if (thread.joinable())
            thread.join();
        return presses.load();
    }

    int pressesSoFar() const    { return presses.load(); }

private:
    std::atomic<bool> done { false };
    std::atomic<int> presses { 0 };
    std::thread thread; // last: it starts once the counters are made
};

} // namespace lumivar::test
