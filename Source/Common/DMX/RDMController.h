#pragma once

#include "RDMCatalogue.h"
#include "RDMPacket.h"
#include "device/PacketLogLimiter.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>

class DMXInterface;
class DMXArtNetDevice;

/** The console's RDM controller for the fixtures behind its Art-Net nodes.

    It asks the node of every enabled Art-Net output for its table of RDM
    devices, keeps one row per reported UID, reads a fixed set of parameters
    of every new device, follows the replies with further reads (supported
    parameters, personality descriptions, sensor values) and sends the SETs
    its owner queues. At most one request is outstanding at any time.

    Its owner (the RDM panel, or the test driver) calls tick every 50 ms on the
    message thread with the time in milliseconds; nothing depends on the
    clock's origin. The Art-Net socket's thread only hands datagrams over
    (artnetPacketReceived), into a queue of at most 256 that the tick takes.

    Locks: the socket thread takes the process-wide registration lock, then
    the controller's incoming lock, and calls nothing under them. The tick
    takes the incoming lock alone, only to swap the queue. */
class RDMController
{
public:
    RDMController();
    ~RDMController();

    struct Device
    {
        RDMPacket::UID uid {};
        juce::String uidText;
        juce::String nodeIP;
        /** Set by the panel when the operator assigns a fixture. */
        juce::String fixtureText;
        DMXInterface* output = nullptr;
        int net = 0, address = 0;
        /** The cell text of every PID read so far. */
        std::map<int, juce::String> values;
        /** The PIDs queued for reading without data, once each. */
        std::set<int> requestedPIDs;
        int dmxAddress = 0, personality = 0, personalityCount = 0;
        bool identifying = false;

        juce::String getValue (int pid) const;
    };

    /** Called on the message thread from the tick and the controller's own
        changes. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** Rows came or went, or a cell changed. */
        virtual void rdmTableChanged() {}
        /** The PID columns changed (see getPIDColumns). */
        virtual void rdmColumnsChanged() {}
    };

    void addListener (Listener* l)      { listeners.addIfNotAlreadyThere (l); }
    void removeListener (Listener* l)   { listeners.removeAllInstancesOf (l); }

    //==============================================================================
    /** The Art-Net socket thread's hand-over of every ArtTodData and ArtRdm:
        a copy goes into the registered controller's queue unless 256 wait.
        The controller made last is the registered one, until it is gone. */
    static void artnetPacketReceived (const juce::uint8* data, int size, const juce::String& senderIP);

    /** "Scan all RDM": resets everything, then flushes every output's device
        table and asks for it again and again for 30 s. Switches "Force src
        port" on for the first output so that replies reach the shared socket;
        it is switched back off once the controller is idle. */
    void startDiscovery (double nowMs);

    /** One step: take the received packets, drive discovery, resend or time
        out the request in flight, send the next queued one. */
    void tick (double nowMs);

    /** Queues a GET or SET for a device row. A GET without data is queued
        once per PID until the device is reset or its PID is read back. */
    void queueRequest (int deviceIndex, int pid, bool isSet, const juce::MemoryBlock& data);

    /** Identify on or off, as the device menu asks. */
    void queueIdentify (int deviceIndex);
    /** Reads the ten parameters of discovery again. */
    void refreshParameters (int deviceIndex);

    void clearDevices();
    /** Re-reads the enabled Art-Net outputs; any change resets everything. */
    void updateArtnetOutputs();
    void restoreForcedSourcePort();

    //==============================================================================
    int getNumDevices() const noexcept                      { return devices.size(); }
    const Device* getDevice (int index) const noexcept      { return devices[index]; }
    Device* getDevice (int index) noexcept                  { return devices[index]; }
    int findDevice (const juce::String& uidText, const juce::String& nodeIP, int net, int address) const;

    const juce::Array<DMXInterface*>& getArtnetOutputs() const noexcept  { return outputs; }

    /** The PIDs shown as columns: the ten defaults, then every PID read or
        listed as supported since the last reset, in the order they came. */
    const juce::Array<int>& getPIDColumns() const noexcept  { return pidColumns; }
    static juce::Array<int> getDefaultPIDColumns();

    /** The fixed columns of the panel's table, then 1000 + PID per column. */
    enum ColumnId { uidColumn = 1, fixtureColumn = 2, nodeIPColumn = 3, menuColumn = 4,
                    interfaceColumn = 5, universeColumn = 6, firstPIDColumn = 1000 };

    /** A cell as the panel shows it; "Fixture LV" shows only an assigned
        fixture's text here ("—" otherwise), the patch lookup is the panel's. */
    juce::String getCellText (int row, int columnId) const;

    juce::String getStatusText() const                      { return statusText; }
    bool isDiscovering() const noexcept                     { return discovering; }
    bool isRequestInFlight() const noexcept                 { return inFlight; }
    int getNumQueuedRequests() const noexcept               { return (int) requestQueue.size(); }
    int getNumWaitingPackets() const;
    /** Datagrams written to nodes so far. */
    int getNumPacketsSent() const noexcept                  { return packetsSent; }
    const RDMPacket::UID& getSourceUID() const noexcept     { return sourceUID; }

    static constexpr int maxWaitingPackets = 256;
    static constexpr double tickIntervalMs = 50.0;
    static constexpr double discoveryMs = 30000.0;
    static constexpr double firstTodRequestMs = 650.0;
    static constexpr double todRequestIntervalMs = 1600.0;
    static constexpr double replyTimeoutMs = 700.0;
    static constexpr int maxPolls = 8;
    static constexpr int maxSupportedPIDReads = 160;
    static constexpr int maxSeries = 16;

private:
    struct Request
    {
        juce::String uidText, nodeIP;
        DMXInterface* output = nullptr;
        int net = 0, address = 0;
        RDMPacket::UID uid {};
        int pid = 0;
        bool isSet = false;
        juce::MemoryBlock data;
        juce::uint8 transaction = 0;
        int retries = 0;
        int polls = 0;
        /** While a queued message is polled: what was asked for. */
        bool polling = false;
        int pendingPID = 0;
        bool pendingIsSet = false;
        juce::MemoryBlock pendingData;
        std::optional<double> nextSendTime;
        double sentTime = 0;

        int effectivePID() const noexcept       { return polling ? pendingPID : pid; }
        bool effectiveIsSet() const noexcept    { return polling ? pendingIsSet : isSet; }
        const juce::MemoryBlock& effectiveData() const noexcept { return polling ? pendingData : data; }
    };

    struct IncomingPacket
    {
        juce::MemoryBlock bytes;
        juce::String senderIP;
    };

    void processPacket (const IncomingPacket& packet, double now);
    void handleTodData (const juce::uint8* packet, int size, const juce::String& senderIP);
    void handleRdmResponse (const juce::uint8* packet, int size, const juce::String& senderIP, double now);
    void storeGetReply (Device& device, int pid, const juce::uint8* data, int size);
    void endRequest (const juce::String& getText);

    void sendCurrentRequest (double now);
    bool sendToNode (DMXInterface* output, const juce::String& host, const juce::MemoryBlock& packet);
    void sendTodRequest (DMXInterface* output);
    void sendTodFlush (DMXInterface* output);

    /** The output's Art-Net device while it is still one of the outputs. */
    DMXArtNetDevice* getArtnetDevice (DMXInterface* output) const;
    static juce::Array<DMXInterface*> findArtnetOutputs();

    /** Starts a series (sensor values, personality descriptions) afresh:
        its old text goes, and so do its reads still waiting in the queue. */
    void restartSeries (Device& device, int pid);
    void addPIDColumn (int pid);
    void resetColumns();
    void refreshStatus();
    void logMalformed (const juce::String& packetKind, const juce::String& senderIP,
                       const juce::String& fault, const juce::String& detail);

    /** Over a copy: a listener may leave while it is called. */
    template <typename Call>
    void callListeners (Call&& call)
    {
        const auto copy = listeners;
        for (auto* l : copy)
            if (listeners.contains (l))
                call (*l);
    }
    void notifyTable()      { callListeners ([] (Listener& l) { l.rdmTableChanged(); }); }

    juce::Array<DMXInterface*> outputs;
    juce::OwnedArray<Device> devices;
    juce::Array<int> pidColumns;

    std::vector<IncomingPacket> incoming;
    mutable juce::CriticalSection incomingLock;

    std::deque<Request> requestQueue;
    Request current;
    bool inFlight = false;

    bool discovering = false, scanned = false;
    double discoveryStart = 0;
    /** Unset until the scan's first ArtTodRequest. */
    std::optional<double> lastTodRequest;

    juce::uint8 transactionCounter = 0;
    int packetsSent = 0;
    DMXInterface* forcedOutput = nullptr;
    RDMPacket::UID sourceUID {};
    juce::String statusText { "Ready" };

    PacketLogLimiter malformedLog;

    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RDMController)
};
