#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

#include <atomic>

class InterfaceUI;

/** The console's point of contact with the outside world: the common base of
    the DMX, OSC and MIDI interfaces. Everything a kind adds as a child
    container (its device, its mapping lists, its pass-through targets) is
    stored with the interface. */
class Interface : public juce::BaseItem
{
public:
    explicit Interface (const juce::String& name = "Interface", bool canBeDisabled = true);
    ~Interface() override;

    juce::BoolParameter* logIncomingData = nullptr;
    juce::BoolParameter* logOutgoingData = nullptr;

    /** Frames at 30 per second, ((h * 60 + m) * 60 + s) * 30 + f; -1 until time
        code first arrives. Written on the receiving thread. */
    std::atomic<int> currentTimecode { -1 };

    class TimecodeListener
    {
    public:
        virtual ~TimecodeListener() = default;
        /** currentTimecode has just been set to frames; on the receiving thread. */
        virtual void timecodeUpdated (int /*frames*/) {}
    };

    /** Locked while called, so a listener removed on another thread is not
        called once removeTimecodeListener has returned. */
    juce::ListenerList<TimecodeListener, juce::Array<TimecodeListener*, juce::CriticalSection>> timecodeListeners;

    void addTimecodeListener (TimecodeListener* l)      { if (l != nullptr) timecodeListeners.add (l); }
    void removeTimecodeListener (TimecodeListener* l)   { timecodeListeners.remove (l); }

    /** What a time-code receiver does: store, then tell every listener in order. */
    void setCurrentTimecode (int frames);

    /** One feedback value of the playback surfaces or the programmer; the MIDI
        and OSC kinds send theirs. */
    virtual void feedback (const juce::String& /*address*/, const juce::var& /*value*/, const juce::String& /*origin*/) {}

    /** The nice name, readable from the receiving and sending threads while the
        message thread renames the interface. */
    juce::String getLogName() const;

    juce::String getTypeString() const override     { return "Interface"; }

    /** The row that shows this interface in "Interfaces"; the caller owns it.
        Message thread. */
    virtual InterfaceUI* createInterfaceUI();

protected:
    void onRenamed() override;

private:
    juce::String logName;
    mutable juce::SpinLock logNameLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Interface)
};
