#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <utility>
#include <vector>

/** The parameter table of an action kind: each row creates one parameter, in
    table order, only for the action types that list it. Every kind's
    settings are written as such a table, so names, defaults and ranges stay
    where a reader looks for them. */
class ActionParameters
{
public:
    enum Kind { integer, number, boolean, choice, point };

    struct Spec
    {
        const char* name;
        Kind kind;
        double defaultValue = 0;
        double minValue = 0;
        double maxValue = 0;
        const char* description = "";
        /** The action types that have it; empty: every type. */
        std::vector<int> types = {};
        /** A choice's options, key and data. */
        std::vector<std::pair<const char*, juce::var>> options = {};
        /** Created switched off; the user switches it on in its editor ("Force fade"). */
        bool switchedOff = false;
    };

    static constexpr double maxInt = 2147483647.0;
    static constexpr double minInt = -2147483648.0;

    /** Adds the rows of the table that actionType has to the container. A
        point's default is (minValue, maxValue). */
    static void add (juce::ControllableContainer& container, int actionType, const std::vector<Spec>& table);

};
