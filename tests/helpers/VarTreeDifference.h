#pragma once

#include <juce_core/juce_core.h>
#include <cstring>

namespace lumivar::test
{
    /** Where a and b differ, type included (an int is not an int64 or a
        double, names keep their order, doubles compare bit for bit, texts
        and names byte for byte); empty when they are the same tree. */
    inline juce::String varTreeDifference (const juce::var& a, const juce::var& b, const juce::String& path = "root")
    {
        using juce::String;
        auto kind = [] (const juce::var& v)
        {
            return v.isVoid() ? "void" : v.isBool() ? "bool" : v.isInt() ? "int" : v.isInt64() ? "int64"
                 : v.isDouble() ? "double" : v.isString() ? "string" : v.isArray() ? "array"
                 : v.getDynamicObject() != nullptr ? "object" : "other";
        };

        if (String (kind (a)) != kind (b))
            return path + ": " + kind (a) + " against " + kind (b);

        if (a.isDouble())
        {
            const double x = a, y = b;
            return std::memcmp (&x, &y, sizeof (double)) == 0 ? String() : path + ": " + String (x, 20) + " against " + String (y, 20);
        }

        if (auto* items = a.getArray())
        {
            auto* others = b.getArray();
            if (items->size() != others->size())
                return path + ": " + String (items->size()) + " items against " + String (others->size());
            for (int i = 0; i < items->size(); ++i)
                if (auto d = varTreeDifference (items->getReference (i), others->getReference (i), path + "[" + String (i) + "]"); d.isNotEmpty())
                    return d;
            return {};
        }

        if (auto* object = a.getDynamicObject())
        {
            auto& mine = object->getProperties();
            auto& theirs = b.getDynamicObject()->getProperties();
            if (mine.size() != theirs.size())
                return path + ": " + String (mine.size()) + " names against " + String (theirs.size());
            for (int i = 0; i < mine.size(); ++i)
            {
                if (mine.getName (i) != theirs.getName (i)
                    || varTreeDifference (mine.getName (i).toString(), theirs.getName (i).toString()).isNotEmpty())
                    return path + ": name " + mine.getName (i).toString() + " against " + theirs.getName (i).toString();
                if (auto d = varTreeDifference (*mine.getVarPointerAt (i), *theirs.getVarPointerAt (i), path + "." + mine.getName (i).toString()); d.isNotEmpty())
                    return d;
            }
            return {};
        }

        // Byte for byte: operator== alone would let a String of other bytes
        // for the same characters pass.
        const String x = a.toString(), y = b.toString();
        const bool same = x.getNumBytesAsUTF8() == y.getNumBytesAsUTF8()
                       && std::memcmp (x.toRawUTF8(), y.toRawUTF8(), x.getNumBytesAsUTF8()) == 0;
        return same ? String() : path + ": " + x.quoted() + " against " + y.quoted();
    }
}
