#pragma once

#include "../DMXManager.h"

#include <array>
#include <atomic>
#include <mutex>

/** The common base of every kind of DMX device (Art-Net, sACN, the USB and
    serial widgets). It keeps the 512 output values of one universe and the
    last 512 input values, and sends the output either from its own send
    thread at "Target send rate" ("Always Send" on) or at once on the thread
    that changed a value ("Always Send" off). A kind supplies only the
    transport: sendBufferInternal, and setDMXValuesIn for the kinds that
    receive.

    Two-phase life: the send thread calls the kind's sendBufferInternal, so it
    must not run before the most-derived constructor has finished nor after
    the most-derived destructor has begun.
    - Build a device through create() or make<Kind>(), which call
      finishConstruction() once the whole object exists. Until then no send
      thread runs, whatever "Always Send" says.
    - Every kind's destructor calls stopSendThread() as its first statement. */
class DMXDevice : public juce::ControllableContainer,
                  public DMXManager::DMXManagerListener,
                  public juce::Thread
{
public:
    /** The numbers are the positions of the DMX interface's "DMX Type" choices. */
    enum Type
    {
        OPENDMX = 0,
        ENTTEC_DMXPRO = 1,
        ENTTEC_MK2 = 2,
        ARTNET = 3,
        EUROLITE = 4,
        SACN = 5,
        DMXKING = 6
    };

    static constexpr int numChannels = 512;

    DMXDevice (const juce::String& name, int type, bool canReceive);
    ~DMXDevice() override;

    /** The type number the kind was made for; "Enttec DMX MkII" makes a DMX
        Pro device, whose type reads ENTTEC_DMXPRO. */
    const int type;

    /** Mirrors the owning interface's "Enabled"; read by the send thread and
        by the ArtSync step. */
    std::atomic<bool> enabled { true };

    /** Changed only through setConnected. */
    std::atomic<bool> isConnected { false };

    /** Channel n (1 to 512) is at index n - 1. Written by the engine and the
        message thread while the send thread reads it, so each byte is atomic.
        The shared sender reads a frame under getFrameLock(), which the engine
        holds while it writes a cycle, so a network frame never mixes two
        cycles. A serial widget's own thread reads without it (its write may
        stall and must not hold up the engine): its frame may. */
    std::array<std::atomic<juce::uint8>, numChannels> outputValues;

    /** The last input value of each channel, to detect changes. Written by
        the kind's receiving thread and read by others, so each byte is
        atomic as the output's are. */
    std::array<std::atomic<juce::uint8>, numChannels> inputValues;

    const bool canReceive;

    /** "Input", only when the kind can receive; its "Enabled" is the user's
        switch for receiving. Owned by the device as a child container. */
    juce::EnablingControllableContainer* inputCC = nullptr;
    /** "Output"; its "Enabled" gates every send. Owned likewise. */
    juce::EnablingControllableContainer* outputCC = nullptr;

    juce::BoolParameter* alwaysSend = nullptr;
    juce::IntParameter* targetRate = nullptr;

    /** Mirrors of "Always Send" and "Target send rate" for the senders,
        which never read a parameter per byte or per frame. */
    std::atomic<bool> alwaysSendOn { true };
    std::atomic<int> sendRate { 40 };

    /** When the engine last sent a frame of this device at the end of a cycle
        that changed it (ms of the high-resolution clock, 0: never), and that
        cycle's number (DMXCycleOutput::getCyclesEnded, -1: never). With
        "Always Send" on, the shared sender's keep-alive frames count their
        period from it, so they only fill the gaps between changes. Written
        and read under the frame lock. */
    std::atomic<double> lastCycleSendMs { 0.0 };
    std::atomic<juce::int64> lastSentCycle { -1 };

    //==============================================================================
    /** The owning interface implements this. Input callbacks arrive on the
        kind's receiving thread. */
    class DMXDeviceListener
    {
    public:
        virtual ~DMXDeviceListener() = default;
        virtual void dmxDeviceConnected() {}
        virtual void dmxDeviceDisconnected() {}
        /** A frame of input arrived, after the per-channel calls. */
        virtual void dmxDataInChanged (int /*numChannels*/, const juce::uint8* /*values*/) {}
        /** One input channel (1 to 512) differs from its previous value. */
        virtual void dmxChannelInChanged (int /*channel*/, juce::uint8 /*value*/) {}
    };

    /** Adding is idempotent; the list is locked while changed and while
        notified, so a listener removed on another thread is not called once
        removeDMXDeviceListener has returned. */
    void addDMXDeviceListener (DMXDeviceListener* listener);
    void removeDMXDeviceListener (DMXDeviceListener* listener);

    //==============================================================================
    /** Stores the low 8 bits of value for a channel in 1 to 512 (others are
        ignored), and sends at once when "Always Send" is off. During an engine
        cycle's output (see deferSendsInto) the device joins the cycle's list
        instead, also with "Always Send" on when the shared sender sends it:
        a change reaches the wire right after its cycle, not at the next tick
        of the sender's clock. */
    virtual void setChannelValue (int channel, int value);

    /** The engine's write of one byte (a cycle's, under the DMX output
        lock): what setChannelValue does, with the send arranged once per
        device and cycle rather than per byte. A kind that takes every value
        itself (takesEveryValue) gets setChannelValue. Inlined: it runs for
        every byte a cycle changes. */
    void storeFromEngine (int channel, int value)
    {
        if (takesEveryValue)
        {
            setChannelValue (channel, value);
            return;
        }
        if (channel < 1 || channel > numChannels)
            return;

        outputValues[(size_t) (channel - 1)].store ((juce::uint8) (value & 0xFF), std::memory_order_relaxed);
        // Listed already: the cycle's send, which clears the flag before it
        // reads the frame, carries this value.
        if (! deferredSendPending.load (std::memory_order_relaxed))
            arrangeSendOfStore();
    }

    /** Stores consecutive values from startChannel: channels below 1 use up
        their value, the first channel above 512 ends the loop. Sends once
        when "Always Send" is off. */
    virtual void setChannelValues (int startChannel, juce::Array<int> values);

    /** Sends through the kind if "Output" is enabled. Sends of one device are
        serialised, whichever threads ask. */
    virtual void sendBuffer();

    /** The engine cycle writes a universe a byte at a time: while a thread has
        a list set here, a device with "Always Send" off that it writes joins
        the list (once, whichever thread wrote it) instead of sending a frame
        per byte, and the cycle sends it once with its values (sendForCycle,
        DMXCycleOutput). Null ends the deferral on this thread. */
    static void deferSendsInto (juce::Array<DMXDevice*>* list) noexcept;
    /** The listed device's frame of cycle number cycle, once the cycle has
        written it. The device must still exist (the engine holds the DMX
        output lock, which its interface takes to delete it, from writing to
        here). */
    void sendForCycle (juce::int64 cycle);

    /** Held by the engine while it writes a cycle's values and by the shared
        sender while it reads frames: a frame holds one cycle's values, never
        part of the next. Taken after the DMX output lock and the shared
        sender's own lock, before any device's sendLock. */
    static std::mutex& getFrameLock();

    /** The kind's transport. */
    virtual void sendBufferInternal() = 0;

    /** Signals the send thread, ends its wait and waits until it has exited:
        normally within 100 ms, never by killing it. A network device leaves
        the shared sender; no frame of it is being sent once this returns. */
    virtual void stopSendThread();

    /** Network kinds send "Always Send" frames from the shared sender
        (DMXSendScheduler), the others from a thread of their own. */
    virtual bool usesSharedSender() const noexcept  { return false; }
    /** Frames go out at the send rate now ("Always Send" on, construction finished). */
    bool isSending() const;

    /** For the kinds that receive, on their receiving thread: reports every
        changed channel among the first min (numChannels, 512), then the frame
        with the caller's count. */
    void setDMXValuesIn (int numChannels, const juce::uint8* values);

    /** Notifies the listeners when the state changes. */
    void setConnected (bool connected);

    /** Copies another device's output values in through setChannelValues, so a
        kind that keeps its own copy of the frame gets them as well. */
    void copyOutputValuesFrom (const DMXDevice& other);

    /** Stores a whole frame without sending it; the next send carries it. */
    void storeOutputFrame (const std::array<juce::uint8, numChannels>& frame) noexcept;

    juce::uint8 getOutputValue (int channel) const noexcept;
    /** The 512 output values as they stand, for a kind's transport. */
    std::array<juce::uint8, numChannels> getOutputFrame() const noexcept;
    /** The same written straight into numChannels bytes at dest (a packet's
        data area), with no copy in between. */
    void copyOutputFrameInto (juce::uint8* dest) const noexcept;

    /** The second construction step: from now on the send thread runs while
        "Always Send" is on. create() and make() call it. */
    void finishConstruction();
    bool isConstructionFinished() const noexcept    { return constructionFinished.load(); }

    /** The send period in milliseconds: 1000 / rate in integer division. */
    static int getSendPeriodMs (int rate) noexcept  { return 1000 / juce::jmax (1, rate); }

    /** The device for a "DMX Type" number, ready to run; null for an unknown
        number or a kind that is not available. The caller owns it. With
        enabled false its send thread sends nothing until the owner enables
        it, so a device can get its settings before its first frame. */
    static DMXDevice* create (int type, bool enabled = true);

    /** Builds a kind and finishes its construction. */
    template <typename Kind, typename... Args>
    static Kind* make (Args&&... args)
    {
        auto* device = new Kind (std::forward<Args> (args)...);
        device->finishConstruction();
        return device;
    }

private:
    /** The kind for a type number, its construction not finished yet. */
    static DMXDevice* construct (int type);

public:

    void onDescendantControllableChanged (juce::ControllableContainer* container, juce::Controllable* changed) override;

    void run() override;

protected:
    /** Makes a parameter of the kind's own in one of its sections ("Input",
        "Output"), which owns it. */
    template <typename ParameterType, typename... Args>
    static ParameterType* addParameter (juce::ControllableContainer& section, Args&&... args)
    {
        return static_cast<ParameterType*> (section.addControllable (new ParameterType (std::forward<Args> (args)...)));
    }

    /** Starts the send thread when "Always Send" is on and construction has
        finished, stops it otherwise. */
    void updateSendThread();

    /** Set in the constructor of a kind whose setChannelValue must see the
        engine's values too (the engine otherwise stores them itself). */
    bool takesEveryValue = false;

    /** Held around every sendBufferInternal; kinds take it too where they
        replace what a send uses (their socket, their packet). */
    mutable juce::CriticalSection sendLock;

private:
    juce::ListenerList<DMXDeviceListener, juce::Array<DMXDeviceListener*, juce::CriticalSection>> deviceListeners;

    std::atomic<bool> constructionFinished { false };
    /** usesSharedSender(), read once construction has finished. */
    std::atomic<bool> sendsAfterCycle { false };
    juce::CriticalSection sendThreadLock;
    /** After a value is stored: the send it calls for, deferred to the
        cycle's list while a thread has one, else at once with "Always Send" off. */
    void arrangeSendOfStore();
    /** Stands in a deferred list (see deferSendsInto). */
    std::atomic<bool> deferredSendPending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DMXDevice)
};
