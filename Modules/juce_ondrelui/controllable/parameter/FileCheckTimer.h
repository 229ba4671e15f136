#pragma once

namespace juce
{

class FileParameter;

/** Watches the files of the parameters that reload on change: every 500 ms
    each listed parameter compares its file's modification time with the last
    one it saw. One per process; the engine deletes it. */
class FileCheckTimer : public Timer
{
public:
    FileCheckTimer();
    ~FileCheckTimer() override;

    JUCE_DECLARE_SINGLETON (FileCheckTimer, false)

    /** Listed once; null is ignored. */
    void addFileParameter (FileParameter* p);
    void removeFileParameter (FileParameter* p);
    bool isWatching (FileParameter* p) const;

    void timerCallback() override;

    static constexpr int checkIntervalMs = 500;

private:
    CriticalSection paramsLock;
    Array<FileParameter*> params;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileCheckTimer)
};

} // namespace juce
