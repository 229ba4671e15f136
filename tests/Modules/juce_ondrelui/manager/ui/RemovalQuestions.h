#pragma once

#include <juce_ondrelui/manager/ui/ItemRemovalConfirmation.h>

namespace lumivar::test
{

/** Takes the removal questions in place of the message box, each kept with
    its answer for the test to give, and gives "Ask before removing items"
    back its value at the end. */
struct RemovalQuestions
{
    RemovalQuestions()
    {
        auto* gs = juce::GlobalSettings::getInstance();
        wasAsking = gs != nullptr && gs->askBeforeRemovingItems->boolValue();
        juce::ItemRemovalConfirmation::setAsker ([this] (const juce::ItemRemovalConfirmation::Question& q,
                                                         std::function<void (bool)> a)
        {
            asked.add (q);
            answers.push_back (std::move (a));
        });
    }

    ~RemovalQuestions()
    {
        juce::ItemRemovalConfirmation::setAsker ({});
        if (auto* gs = juce::GlobalSettings::getInstanceWithoutCreating())
            gs->askBeforeRemovingItems->setValue (wasAsking);
    }

    void setAsking (bool on)    { juce::GlobalSettings::getInstance()->askBeforeRemovingItems->setValue (on); }

    void clear()
    {
        asked.clear();
        answers.clear();
    }

    juce::Array<juce::ItemRemovalConfirmation::Question> asked;
    std::vector<std::function<void (bool)>> answers;
    bool wasAsking = false;
};

} // namespace lumivar::test
