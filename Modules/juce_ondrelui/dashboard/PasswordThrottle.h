#pragma once

#include <map>

namespace juce
{

/** Wrong passwords counted per remote address, not per connection: a client
    that opens a new connection for each guess does not start over. The first
    `freeTries` wrong ones in a row cost nothing; after that the address waits
    before its next try, 1 s after the first and twice as long after each
    further wrong one, up to `longestWait`. A right password clears its
    count. An address unheard of for `forgetAfter` is forgotten, and at most
    `maxAddresses` are kept (the longest unheard go first).

    Time comes from the clock it is given (milliseconds), so tests move it
    instead of waiting. Any thread: its lock is a leaf. */
class PasswordThrottle
{
public:
    using Clock = std::function<int64()>;

    explicit PasswordThrottle (Clock clock = [] { return (int64) Time::getMillisecondCounterHiRes(); });

    void setClock (Clock clock);

    /** Milliseconds the address must still wait before it may try; 0 when it may try now. */
    int64 getWait (const String& address);
    void recordWrong (const String& address);
    void recordRight (const String& address);

    static constexpr int freeTries = 5;
    static constexpr int64 firstWaitMs = 1000;
    static constexpr int64 longestWaitMs = 15 * 60 * 1000;
    static constexpr int64 forgetAfterMs = 60 * 60 * 1000;
    static constexpr size_t maxAddresses = 4096;

private:
    struct Record
    {
        int wrong = 0;
        int64 lastHeard = 0, nextTry = 0;
    };

    void forgetOld (int64 now);

    CriticalSection lock;
    Clock clock;
    std::map<String, Record> records;

    JUCE_DECLARE_NON_COPYABLE (PasswordThrottle)
};

} // namespace juce
