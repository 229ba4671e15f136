/*
 * Gives imported objects free numbers and makes the references among them follow. The numbers in
 * use are declared through setTakenIds first; remap then works on a deep copy in two passes, one
 * settling the numbers kind by kind and noting each move, the next walking the items and rewriting
 * their references through getNewId. The declared numbers and the moves stay in the instance, so
 * getNewId can still be asked after remap. Items are read in their saved form: a parameters list,
 * nested containers and nested items.
 */
#include "ExchangeIdRemapper.h"

using namespace juce;

namespace
{
    // The "ID" parameter's short name and default.
    const String idAddress = "/id";
    constexpr int defaultItemId = 1;

    /** Deep copy of arrays and objects, so edits never reach the caller's data. */
    var deepCopy (const var& v)
    {
        if (auto* a = v.getArray())
        {
            Array<var> copy;
            for (auto& e : *a)
                copy.add (deepCopy (e));
            return copy;
        }

        if (auto* o = v.getDynamicObject())
        {
            var copy (new DynamicObject());
            for (auto& p : o->getProperties())
                copy.getDynamicObject()->setProperty (p.name, deepCopy (p.value));
            return copy;
        }

        // Numbers, strings and booleans are plain values, so an ordinary copy is already
        // independent.
        return v;
    }

    /** The saved entry of the parameter at that address, null when not stored. */
    DynamicObject* findParameter (const var& node, const String& address)
    {
        // A node that is no object, or has no parameters list, falls through to null. The pointer
        // returned refers to the object inside the node, so writing through it changes the node
        // itself; with duplicate addresses the first entry wins.
        if (auto* list = node.getProperty ("parameters", var()).getArray())
            for (auto& p : *list)
                if (auto* o = p.getDynamicObject())
                    if (o->getProperty ("controlAddress").toString() == address)
                        return o;
        return nullptr;
    }

    /** The exchange key of the objects a command selection or value names by a type word. */
    String keyForTargetWord (const String& word)
    {
        static const std::map<String, String> words {
            { "fixture", "fixture" }, { "group", "group" }, { "preset", "preset" }, { "cuelist", "cuelist" },
            { "effect", "effect" }, { "carousel", "carousel" }, { "mapper", "mapper" }, { "tracker", "tracker" },
            { "programmer", "programmer" }, { "bundle", "bundle" }, { "stamp", "stamp" }
        };
        auto it = words.find (word.toLowerCase());   // saved as the option's label ("Group")
        // An unknown word gives an empty key, which followReferences takes as nothing to follow.
        return it != words.end() ? it->second : String();
    }
}

const StringArray& ExchangeIdRemapper::getIdentifiedKeys()
{
    // Each key has its own set of numbers: fixture 1 and group 1 can stand side by side, and
    // neither moves the other.
    static const StringArray keys { "fixture", "group", "preset", "cuelist", "programmer", "curvePreset", "timingPreset",
                                    "lVPathPreset", "carousel", "mapper", "tracker", "selectionMaster", "effect", "stamp",
                                    "2dPlans", "bundle" };
    return keys;
}

void ExchangeIdRemapper::setTakenIds (const String& key, const Array<int>& ids)
{
    // Repeated calls for one key add to its set and do not replace it.
    auto& set = taken[key];
    for (auto id : ids)
        set.insert (id);
}

int ExchangeIdRemapper::readItemId (const var& item)
{
    if (auto* p = findParameter (item, idAddress))
        if (p->hasProperty ("value"))
            return (int) p->getProperty ("value");
    return defaultItemId;
}

void ExchangeIdRemapper::writeItemId (var& item, int id)
{
    auto* o = item.getDynamicObject();
    if (o == nullptr)
        return;

    if (auto* p = findParameter (item, idAddress))
    {
        p->setProperty ("value", id);
        return;
    }

    var entry (new DynamicObject());
    entry.getDynamicObject()->setProperty ("controlAddress", idAddress);
    entry.getDynamicObject()->setProperty ("value", id);

    var list = o->getProperty ("parameters");
    if (! list.isArray())
        list = Array<var>();
    list.append (entry);
    // Needed when the list was made just above: until it is stored here, nothing in the item
    // refers to it.
    o->setProperty ("parameters", list);
}

int ExchangeIdRemapper::getNewId (const String& key, int storedId) const
{
    auto kind = moved.find (key);
    if (kind == moved.end())
        return storedId;
    auto it = kind->second.find (storedId);
    return it != kind->second.end() ? it->second : storedId;
}

var ExchangeIdRemapper::remap (const var& input)
{
    var data = deepCopy (input);
    auto* root = data.getDynamicObject();
    if (root == nullptr)
        return data;

    // First settle the numbers of every kind, then rewrite the references,
    // which may point from one kind to another.
    for (auto& key : getIdentifiedKeys())
    {
        auto* list = root->getProperty (key).getArray();
        if (list == nullptr)
            continue;

        auto& used = taken[key];
        for (auto& item : *list)
        {
            if (item.getDynamicObject() == nullptr)
                continue;

            const int stored = readItemId (item);
            // Zero and negative numbers are searched from 1 upwards. With 1, 2 and 5 taken, items
            // stored as 1, 2 and 5 become 3, 4 and 6. The bound in the loop keeps the increment
            // from overflowing.
            int id = jmax (1, stored);
            while (used.count (id) > 0 && id < std::numeric_limits<int>::max())
                ++id;

            if (id != stored)
            {
                // The first object stored under a number is the one references meant.
                moved[key].emplace (stored, id);
                writeItemId (item, id);
            }
            // Reserved at once, so a later item of the same list cannot be given this number too.
            used.insert (id);
        }
    }

    if (moved.empty())
        return data;

    // Walks every list, also those whose own items carry no "ID", since they may still refer to
    // objects that moved. The list's name is passed on as the kind that "Use another" refers to.
    for (auto& p : root->getProperties())
        if (auto* list = p.value.getArray())
            for (auto& item : *list)
                followReferences (item, p.name.toString());

    return data;
}

void ExchangeIdRemapper::followReferences (var& node, const String& ownerKey)
{
    if (node.getDynamicObject() == nullptr)
        return;

    const auto* thru = findParameter (node, "/thru");
    const bool isRange = thru != nullptr && (bool) thru->getProperty ("value");

    auto follow = [this] (DynamicObject* param, const String& key)
    {
        if (param == nullptr || key.isEmpty() || ! param->hasProperty ("value"))
            return;
        const int stored = (int) param->getProperty ("value");
        const int now = getNewId (key, stored);
        if (now != stored)
            param->setProperty ("value", now);
    };

    // A selection of one fixture or group (ranges are never renumbered).
    if (auto* type = findParameter (node, "/targetType"); type != nullptr && ! isRange)
        follow (findParameter (node, "/id"), keyForTargetWord (type->getProperty ("value").toString()));

    // A preset value of one preset.
    if (auto* valueType = findParameter (node, "/valueType"); valueType != nullptr && ! isRange
        && valueType->getProperty ("value").toString().equalsIgnoreCase ("preset"))
        follow (findParameter (node, "/idFrom"), "preset");

    // "Use another" names an object of the same kind.
    if (auto* another = findParameter (node, "/useAnother"); another != nullptr && (int) another->getProperty ("value") > 0)
        follow (another, ownerKey);

    if (auto* containers = node.getProperty ("containers", var()).getDynamicObject())
        for (auto& child : containers->getProperties())
        {
            // A second handle on the same object, so edits made through it land in the tree.
            var c = child.value;
            followReferences (c, ownerKey);
        }

    // Nested items keep the key of the outer list, as the containers above do.
    if (auto* items = node.getProperty ("items", var()).getArray())
        for (auto& item : *items)
            followReferences (item, ownerKey);
}
