#pragma once

#include "../Programmer/ProgrammerWorld.h"
#include "Definitions/Encoders/Encoders.h"
#include "Definitions/Interface/interfaces/midi/MIDIInterface.h"
#include "Definitions/ChannelFamily/ChannelFamily.h"

namespace lumivar::test
{

/** A MIDI interface that keeps the feedback it is given, value kinds and all. */
struct EncoderFeedbackRecorder : public MIDIInterface
{
    struct Sent
    {
        juce::String address;
        juce::var value;
    };

    void feedback (const juce::String& address, const juce::var& value, const juce::String&) override
    {
        sent.push_back ({ address, value });
    }

    /** What went to one address, in order. */
    std::vector<juce::var> to (const juce::String& address) const
    {
        std::vector<juce::var> values;
        for (auto& s : sent)
            if (s.address == address)
                values.push_back (s.value);
        return values;
    }

    std::vector<Sent> sent;
};

/** ProgrammerWorld whose fixtures have channels of three families (given out
    of family order), the encoder bank in its first state, and a feedback
    recorder. The programmer is the main one (ID 1). */
struct EncoderWorld : public ProgrammerWorld
{
    explicit EncoderWorld (juce::StringArray typeNames = { "Pan", "Red", "Intensity", "Green", "Tilt" }, int fixtures = 3)
        : ProgrammerWorld (0)
    {
        colourType = addTypeWith ("Colour spot", typeNames);
        for (int id = 1; id <= fixtures; ++id)
            addFixtureWithId (colourType, id);
        select (command, 1, fixtures);
        programmer->selectCommand (command);

        recorder = new EncoderFeedbackRecorder();
        InterfaceManager::getInstance()->addItem (recorder, juce::var(), false);

        bank = Encoders::getInstance();
        resetBank();
        bank->updateChannels();
        pumpMessagesFor (5);
    }

    ~EncoderWorld()
    {
        resetBank();
        bank->updateChannels();
        pumpMessagesFor (5);
    }

    void resetBank()
    {
        bank->familyFilters.clear();
        bank->encoderOffset = 0;
        bank->encoderMode = 0;
        bank->commandLineMode = 0;
        bank->rangeMode = 0;
        bank->updateRange();
        bank->hlBtn->setValue (false);
        bank->blindBtn->setValue (false);
        bank->setSize (535, 140);
    }

    juce::StringArray channelNames() const
    {
        juce::StringArray names;
        for (auto* t : bank->channels)
            names.add (t->niceName);
        return names;
    }

    juce::StringArray familyNames() const
    {
        juce::StringArray names;
        for (auto* f : bank->availableFamilies)
            names.add (f->niceName);
        return names;
    }

    static ChannelFamily* family (const juce::String& name)
    {
        return ChannelFamilyManager::getInstance()->getItemWithName (name, true);
    }

    /** The raw "Value" the current command sets for the type, -1 for none. */
    float valueOf (const juce::String& typeName, bool thru = false)
    {
        return command->getChannelValue (channelType (typeName), thru);
    }

    FixtureType* colourType = nullptr;
    EncoderFeedbackRecorder* recorder = nullptr;
    Encoders* bank = nullptr;
};

} // namespace lumivar::test
