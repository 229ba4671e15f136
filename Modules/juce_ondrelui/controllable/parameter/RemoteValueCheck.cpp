/*
 * Decides whether an incoming value has the right type for its target, and logs those that do not.
 * accepts asks fits first and touches the log when that fails. The refusal is reduced to a kind,
 * made of what came and what was expected, and one shared log decides whether this occurrence is
 * written in full. Values are tested here, not converted or changed.
 */
namespace juce
{

namespace
{
    bool remoteTextIsNumber (const String& text)
    {
        const auto t = text.trim();
        // Needed because strtod consumes nothing from an empty text and returns 0: its end pointer
        // would equal the end of the text and the test below would pass.
        if (t.isEmpty())
            return false;
        const auto utf8 = t.toStdString();
        char* end = nullptr;
        const double d = std::strtod (utf8.c_str(), &end);
        // The whole text, and a finite number: "12abc", "nan" and "1e999" are none.
        return end == utf8.c_str() + utf8.size() && std::isfinite (d);
    }

    bool remoteIsNumber (const var& v)
    {
        // A bool counts as a number, so true may set a float or an integer target.
        if (v.isInt() || v.isInt64() || v.isBool())
            return true;
        if (v.isDouble())
            return std::isfinite ((double) v);
        // Text is checked in full: " 12.5 " passes after trimming, "12,5x" does not.
        return v.isString() && remoteTextIsNumber (v.toString());
    }

    bool remoteIsSwitch (const var& v)
    {
        if (v.isString())
        {
            // The words are tried first, in any letter case; other text must still read as a
            // number, such as "1".
            const auto t = v.toString().trim();
            if (t.equalsIgnoreCase ("true") || t.equalsIgnoreCase ("false"))
                return true;
        }
        return remoteIsNumber (v);
    }

    bool remoteHasNumbers (const var& v, int atLeast)
    {
        auto* a = v.getArray();
        if (a == nullptr || a->size() < atLeast)
            return false;
        // Elements beyond the required count are checked too: [1, 2, "x"] is refused for a point
        // of two although its first two fit.
        for (auto& e : *a)
            if (! remoteIsNumber (e))
                return false;
        return true;
    }

    /** What came, for the kind of a refusal. */
    String remoteValueKind (const var& v)
    {
        // The order matters for the last lines: the plain kinds are named before the object test,
        // and what is left gets a general name.
        if (v.isVoid() || v.isUndefined())     return "nothing";
        if (v.isString())                      return "text";
        if (v.isArray())                       return "an array";
        if (v.isBinaryData())                  return "binary data";
        if (v.isDouble())                      return "a number that is not finite";
        if (v.getDynamicObject() != nullptr)   return "an object";
        return "a value";
    }

    /** What came, in full: the kind and a short, escaped look at it. */
    String remoteValueShown (const var& v)
    {
        if (v.isString())
            return "the text \"" + escapedForLogLine (v.toString(), 60) + "\"";
        if (v.isArray())
            return "the array " + escapedForLogLine (JSON::toString (v, true), 60);
        // For binary data the size is shown and not the content.
        if (auto* block = v.getBinaryData())
            return "binary data (" + String ((int64) block->getSize()) + " bytes)";
        return remoteValueKind (v);
    }

    String remoteExpected (Controllable::Type type)
    {
        // These words are part of the kind that refusals are counted by, so changing one changes
        // both the message and the grouping.
        switch (type)
        {
            case Controllable::FLOAT:
            case Controllable::INTEGER: return "a number";
            case Controllable::BOOLEAN: return "a number or true or false";
            case Controllable::POINT2D: return "2 numbers";
            case Controllable::POINT3D: return "3 numbers";
            case Controllable::COLOR:   return "3 or 4 numbers or a colour's text";
            default:                    return "a text or a number";
        }
    }

    OncePerKindLog& remoteRefusalLog()
    {
        // Built on first use and shared by both forms of accepts and by forgetRefusals. C++ makes
        // the creation of a local static thread-safe, which matters as checks may come from
        // several threads.
        static OncePerKindLog refusals ("RemoteValueCheck", [] (const String& kind, int n)
        {
            return String (n) + " more value" + (n == 1 ? "" : "s") + " of the wrong type refused (" + kind + ")";
        }, {}, 64, "other wrong types");
        return refusals;
    }
}

bool RemoteValueCheck::fits (Controllable::Type type, const var& v)
{
    switch (type)
    {
        case Controllable::FLOAT:
        case Controllable::INTEGER:
            return remoteIsNumber (v);
        case Controllable::BOOLEAN:
            return remoteIsSwitch (v);
        case Controllable::POINT2D:
            return remoteHasNumbers (v, 2);
        case Controllable::POINT3D:
            return remoteHasNumbers (v, 3);
        case Controllable::COLOR:
        {
            // An array of three or more numbers is enough; text must be parsed as a colour. The
            // parsed colour in c is discarded, as only success counts here.
            Colour c;
            return remoteHasNumbers (v, 3) || (v.isString() && OSCQueryHelpers::colourFromText (v.toString(), c));
        }
        case Controllable::STRING:
        case Controllable::ENUM:
        case Controllable::TARGET:
            return v.isString() || remoteIsNumber (v);
        case Controllable::TRIGGER:
        case Controllable::CUSTOM:
        default:
            // Triggers, custom types and unlisted types take whatever comes, void included.
            return true;
    }
}

bool RemoteValueCheck::accepts (const Parameter& p, const var& v, const String& source)
{
    return accepts (p.type, "Parameter " + p.niceName, v, source);
}

bool RemoteValueCheck::accepts (Controllable::Type type, const String& target, const var& v, const String& source)
{
    // A value that fits leaves before the refusal texts are built.
    if (fits (type, v))
        return true;

    const auto expected = remoteExpected (type);
    // The kind holds no target name: text sent to two different float parameters is one kind,
    // "text where a number belongs", so the second is counted with the first.
    if (remoteRefusalLog().report (remoteValueKind (v) + " where " + expected + " belongs"))
        NLOGWARNING (source, target + " takes " + expected + ", refused " + remoteValueShown (v));
    return false;
}

void RemoteValueCheck::forgetRefusals()
{
    remoteRefusalLog().forgetKinds();
}

} // namespace juce
