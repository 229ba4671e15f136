#pragma once

#include "../../Interface.h"
#include "Common/MIDI/MIDIDeviceParameter.h"
#include "MIDIMappingManager.h"
#include "MIDIFeedbackManager.h"

#include <map>
#include <set>

/** One MIDI input and output, chosen by "Device": logs what arrives on
    request, offers notes, control changes and the pitch wheel to its
    "Mappings" (creating one for a message none took with "Auto add"),
    passes clock and time code on, and sends its start message whenever a
    new output opens and after a project has loaded. */
class MIDIInterface : public Interface,
                      public MIDIInputDevice::MIDIInputListener
{
public:
    MIDIInterface();
    ~MIDIInterface() override;

    MIDIDeviceParameter* deviceParam = nullptr;

    juce::StringParameter* infos = nullptr;
    juce::BoolParameter* autoAdd = nullptr;
    juce::IntParameter* startSysexSize = nullptr;
    juce::ControllableContainer startSysexCC { "Start sysex content" };
    MIDIMappingManager mappingManager;
    MIDIFeedbackManager feedbackManager;
    juce::BoolParameter* useClock = nullptr;
    juce::IntParameter* ppqn = nullptr;
    juce::BoolParameter* useTimecode = nullptr;

    /** One clock pulse in quarter notes: 1 / "PPQN". */
    std::atomic<double> pulseLength { 1.0 / 24.0 };

    class ClockListener
    {
    public:
        virtual ~ClockListener() = default;
        virtual void midiClockTick() {}
        virtual void midiClockStart() {}
        virtual void midiClockContinue() {}
        virtual void midiClockStop() {}
    };

    juce::ListenerList<ClockListener, juce::Array<ClockListener*, juce::CriticalSection>> clockListeners;

    /** The start message is built from parameters; more bytes than this are
        refused (the count's range would allow billions of parameters). */
    static constexpr int maxStartSysexBytes = 1024;

    /** Brings "Start sysex content" to "Start sysex" bytes, keeping the first
        ones as they are. */
    void updateStartSysexBytes();

    /** Follows "Device": leaves the old input and output, takes up the new
        ones; a new output gets the start message. Message thread. */
    void updateDevices();
    /** F0, the bytes of "Start sysex content", F7 to the current output. */
    void sendStartSysex();

    MIDIInputDevice* getInputDevice() const noexcept     { return inputDevice; }
    /** Any thread: the message thread changes it. */
    MIDIOutputDevice* getOutputDevice() const noexcept   { return outputDevice.load(); }

    /** A report of the console, to "Feedbacks" while the interface is enabled. */
    void feedback (const juce::String& key, const juce::var& value, const juce::String& origin) override;

    /** When the controller sent the control of messageKey less than 100 ms ago: keeps the value as the
        control's pending one, sends the latest pending value 150 ms later, and returns true. */
    bool holdBackFeedback (const juce::String& messageKey, int value, int channel, int number, bool log);
    /** A note on, control change or pitch wheel to the output, logged when asked. Any thread. */
    void sendFeedbackMessage (int midiType, int channel, int number, int value, bool log);

    /** The millisecond counter of the hold-back; tests give their own. Set before any input arrives. */
    std::function<juce::uint32()> millisecondCounter = [] { return juce::Time::getMillisecondCounter(); };

    void onOwnParameterChangedInternal (juce::Parameter* p) override;

    // Input, on the device's MIDI thread.
    void handleNoteOn (int channel, int pitch, int velocity) override;
    void handleNoteOff (int channel, int pitch, int velocity) override;
    void handleControlChange (int channel, int number, int value) override;
    void handlePitchWheel (int channel, int value) override;
    void handleFullFrame (const juce::MidiMessage& m) override;
    /** Eight pieces, in any order, make one time; an unchanged time tells nobody. */
    void handleQuarterFrame (const juce::MidiMessage& m) override;
    void handleClock() override;
    void handleStart() override;
    void handleStop() override;
    void handleContinue() override;

    juce::String getTypeString() const override     { return "MIDI"; }

private:
    /** Remote lock off and interface enabled. */
    bool acceptsChannelMessages();
    bool acceptsClock();
    void logIncoming (const juce::String& text);

    /** "Auto add" for a message no mapping took. Posted to the message thread:
        waiting for it here, on the MIDI thread, deadlocks against a message
        thread that opens ports. One creation per key is in flight. */
    void autoAddMapping (MIDIMapping::MessageKind kind, int channel, int number);

    /** The quarter-frame pieces and a bit per piece arrived since the last whole time; MIDI thread only. */
    juce::uint8 timecodePieces[8] {};
    juce::uint8 timecodePiecesArrived = 0;

    std::set<juce::String> pendingAutoAdds;
    juce::CriticalSection pendingAutoAddLock;

    MIDIInputDevice* inputDevice = nullptr;
    std::atomic<MIDIOutputDevice*> outputDevice { nullptr };

    /** When the controller last sent each control ("Note-1-60", "CC-1-7", "PW-1"), the value waiting for each
        held-back control, and the held-back sends; all under tablesLock, from any thread. */
    void noteInputTime (const juce::String& key);
    void sendDueFeedbacks();

    struct DelayedFeedback
    {
        juce::uint32 due;
        juce::String key;
        int midiType, channel, number, value;
        bool log;
    };

    std::map<juce::String, juce::uint32> lastReceiveTimes;
    std::map<juce::String, int> pendingFeedbacks;
    std::vector<DelayedFeedback> delayedFeedbacks;
    juce::CriticalSection tablesLock;

    /** Sends what is due, on the message thread; runs only while something is held back. */
    struct DelayTimer : public juce::Timer
    {
        explicit DelayTimer (MIDIInterface& o) : owner (o) {}
        void timerCallback() override   { owner.sendDueFeedbacks(); }
        MIDIInterface& owner;
    } delayTimer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDIInterface)
};
