/*
 * Wraps JUCE's system MIDI ports in the MIDIBackend interfaces. An input is opened inside its
 * wrapper's constructor, because JUCE wants the callback object at that moment, and openInput
 * gives the wrapper out only when that worked. An output is opened first and wrapped after.
 * Incoming messages go from JUCE's MIDI thread through the wrapper straight to the callback given
 * to openInput.
 */
#include "JUCEMIDIBackend.h"

using namespace juce;

namespace
{
    class JUCEInput : public MIDIBackend::Input,
                      private MidiInputCallback
    {
    public:
        JUCEInput (const String& identifier, MIDIBackend::MessageCallback cb)
            : callback (std::move (cb)), input (MidiInput::openDevice (identifier, this)) {}

        ~JUCEInput() override   { stop(); input = nullptr; }

        bool isOpen() const     { return input != nullptr; }
        void start() override   { if (input != nullptr) input->start(); }
        void stop() override    { if (input != nullptr) input->stop(); }

    private:
        void handleIncomingMidiMessage (MidiInput* source, const MidiMessage& m) override
        {
            // Only this port's own messages.
            if (source == input.get() && callback)
                callback (m);
        }

        // Declared before input, so that it is already constructed when the constructor opens the
        // port with this object as receiver.
        MIDIBackend::MessageCallback callback;
        std::unique_ptr<MidiInput> input;
    };

    class JUCEOutput : public MIDIBackend::Output
    {
    public:
        explicit JUCEOutput (std::unique_ptr<MidiOutput> o) : output (std::move (o)) {}
        // Needs no null check, as openOutput builds this object only around a port that opened.
        void sendMessageNow (const MidiMessage& m) override   { output->sendMessageNow (m); }

    private:
        std::unique_ptr<MidiOutput> output;
    };
}

std::unique_ptr<MIDIBackend::Input> JUCEMIDIBackend::openInput (const String& identifier, MessageCallback callback)
{
    auto in = std::make_unique<JUCEInput> (identifier, std::move (callback));
    if (! in->isOpen())
        return nullptr;
    return in;
}

std::unique_ptr<MIDIBackend::Output> JUCEMIDIBackend::openOutput (const String& identifier)
{
    auto out = MidiOutput::openDevice (identifier);
    if (out == nullptr)
        return nullptr;
    return std::make_unique<JUCEOutput> (std::move (out));
}
