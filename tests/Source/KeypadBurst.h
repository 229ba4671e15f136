#pragma once

#include <gtest/gtest.h>
#include "UserInputManager.h"
#include "Definitions/Command/Command.h"
#include "Definitions/Programmer/Programmer.h"
#include "helpers/MessageLoop.h"
#include <atomic>

namespace lumivar::test
{

/** Fifty keypad words, one key each, that build "Fixture 1 + Fixture 2 ...
    + Fixture 15" in the main programmer (made when missing), and a watch on
    that programmer that notes every change made off the message thread.
    Any word run out of order ("1" "0" as "0" "1", a "+" before its number)
    gives other lines. */
struct KeypadBurst : private juce::ControllableContainerListener
{
    static constexpr int selections = 15;

    KeypadBurst()
    {
        for (int k = 1; k <= selections; ++k)
        {
            if (k > 1)
                words.add ("+");
            words.add ("fixture");
            const juce::String number (k);
            for (int i = 0; i < number.length(); ++i)
                words.add (number.substring (i, i + 1));
        }
        programmer = UserInputManager::getInstance()->getProgrammer (true);
        programmer->addControllableContainerListener (this);
    }

    ~KeypadBurst() override
    {
        programmer->removeControllableContainerListener (this);
    }

    /** "+1 +2 ..." : sign and ID of each selection line of the current command. */
    juce::String lines() const
    {
        juce::StringArray out;
        if (auto* c = programmer->getCurrentCommand())
            for (auto* s : c->selection.getItemsArray())
                out.add (s->plusOrMinus->getValueKey() + juce::String (s->valueFrom->intValue()));
        return out.joinIntoString (" ");
    }

    juce::String expectedLines() const
    {
        juce::StringArray out;
        for (int k = 1; k <= selections; ++k)
            out.add ("+" + juce::String (k));
        return out.joinIntoString (" ");
    }

    /** Pumps the message loop until the last line is complete (bounded), then
        checks the lines and that every change came on the message thread. */
    ::testing::AssertionResult waitForAllLines()
    {
        pumpUntil ([this] { return lines() == expectedLines(); }, 30000);
        if (lines() != expectedLines())
            return ::testing::AssertionFailure() << "lines: " << lines();
        if (changes == 0 || offThread > 0)
            return ::testing::AssertionFailure() << changes.load() << " changes, " << offThread.load() << " off the message thread";
        return ::testing::AssertionSuccess();
    }

    juce::StringArray words;
    Programmer* programmer = nullptr;

private:
    void controllableFeedbackUpdate (juce::ControllableContainer*, juce::Controllable*) override
    {
        ++changes;
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++offThread;
    }

    std::atomic<int> changes { 0 }, offThread { 0 };
};

} // namespace lumivar::test
