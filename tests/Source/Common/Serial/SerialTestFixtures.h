#pragma once

#include "Common/Serial/SerialManager.h"
#include "Common/Serial/lib/serial/PortScanner.h"
#include "Source/Common/Serial/lib/serial/PseudoTerminal.h"
#include "helpers/MessageLoop.h"
#include "helpers/ObjectModelFixtures.h"

#include <initializer_list>
#include <string>

namespace lumivar::test
{

/** Bytes written as numbers, for the widgets' messages. */
inline std::string bytes (std::initializer_list<int> values)
{
    std::string s;
    for (auto v : values)
        s.push_back ((char) (juce::uint8) v);
    return s;
}

/** Bytes as spaced upper-case hex, so a failed comparison is readable. */
inline std::string hex (const std::string& s)
{
    juce::String out;
    for (auto c : s)
        out << juce::String::toHexString ((int) (juce::uint8) c).paddedLeft ('0', 2).toUpperCase() << " ";
    return out.trimEnd().toStdString();
}

/** A pseudo-terminal that the port listing shows as a serial port while it is
    plugged in; the test plays the device on its master side. */
class PtyWidget : public PseudoTerminal
{
public:
    explicit PtyWidget (SerialManager* m = nullptr) : manager (m) {}

    ~PtyWidget()
    {
        serial::removeExtraPort (getSlavePath());
        if (auto* m = getManager())
            m->updateDeviceList();
    }

    SerialManager* getManager() const
    {
        return manager != nullptr ? manager : SerialManager::getInstanceWithoutCreating();
    }

    void plug()
    {
        serial::addExtraPort (getSlavePath());
        if (auto* m = getManager())
            m->updateDeviceList();
    }

    void unplug()
    {
        serial::removeExtraPort (getSlavePath());
        if (auto* m = getManager())
            m->updateDeviceList();
    }

    /** The option text the port gets. */
    juce::String label() const     { return serial::PortScanner().describe (getSlavePath()).description; }

    SerialDeviceInfo* info() const
    {
        if (auto* m = getManager())
            for (auto* i : m->portInfos)
                if (i->port == getSlavePath())
                    return i;
        return nullptr;
    }

    /** Exactly count bytes, or what came before the time ran out. */
    std::string expectBytes (size_t count, int timeoutMs = 3000)    { return readMaster (count, timeoutMs); }

    /** Whatever arrives within the time. */
    std::string drain (int ms = 100)
    {
        std::string all;
        for (;;)
        {
            auto got = readMaster (1 << 16, ms);
            if (got.empty())
                return all;
            all += got;
        }
    }

private:
    SerialManager* manager;
};

} // namespace lumivar::test
