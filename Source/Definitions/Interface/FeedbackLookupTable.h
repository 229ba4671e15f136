#pragma once

#include <juce_ondrelui/juce_ondrelui.h>

#include <unordered_map>
#include <vector>

/** What a feedback list keeps to find the feedbacks of a report: key to the
    feedbacks answering it, in list order. One lock covers the rebuild, the
    removal of an item and the whole dispatch, so a report never reaches a
    feedback that is being removed or walks a half-built table. Item needs
    getLookupKey() and processFeedback (key, value, origin). */
template <class Item>
class FeedbackLookupTable
{
public:
    void rebuild (const juce::Array<Item*>& items)
    {
        const juce::ScopedLock sl (lock);
        table.clear();
        for (auto* f : items)
            table[f->getLookupKey()].push_back (f);
    }

    void remove (Item* item)
    {
        const juce::ScopedLock sl (lock);
        for (auto it = table.begin(); it != table.end();)
        {
            auto& list = it->second;
            list.erase (std::remove (list.begin(), list.end(), item), list.end());
            it = list.empty() ? table.erase (it) : std::next (it);
        }
    }

    /** Each feedback gets its own copies of the report; extra arguments (a log flag) go along. */
    template <typename... Extra>
    void dispatch (const juce::String& key, const juce::var& value, const juce::String& origin, Extra... extra)
    {
        const juce::ScopedLock sl (lock);
        auto it = table.find (key);
        if (it == table.end())
            return;

        for (auto* f : it->second)
            f->processFeedback (juce::String (key), juce::var (value), juce::String (origin), extra...);
    }

private:
    struct StringHash
    {
        size_t operator() (const juce::String& s) const noexcept   { return (size_t) s.hash(); }
    };

    juce::CriticalSection lock;
    std::unordered_map<juce::String, std::vector<Item*>, StringHash> table;
};
