namespace juce
{

namespace
{
    const String helpersSource ("OSCHelpers");

    int roundHalfAwayFromZero (double v)
    {
        return (int) (v < 0 ? std::ceil (v - 0.5) : std::floor (v + 0.5));
    }

    float clamp01 (float v)     { return v <= 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

    uint32 componentToByte (float v)
    {
        if (v <= 0.0f) return 0;
        if (v >= 1.0f) return 255;
        return (uint32) std::nearbyint (v * 255.0f);
    }
}

int OSCHelpers::getIntArg (const OSCArg& a)
{
    switch (a.tag)
    {
        case 'i': return a.intValue;
        case 'f': case 'd': return roundHalfAwayFromZero (a.doubleValue);
        case 'h': return (int) (int32) (uint32) (uint64) a.int64Value;
        case 's': case 'S': return std::atoi (a.stringValue.toRawUTF8());
        case 'T': case 'I': return 1;
        default: return 0;
    }
}

float OSCHelpers::getFloatArg (const OSCArg& a)
{
    switch (a.tag)
    {
        case 'i': return (float) a.intValue;
        case 'f': case 'd': return (float) a.doubleValue;
        case 'h': return (float) a.int64Value;
        case 's': case 'S': return (float) a.stringValue.getDoubleValue();
        case 'T': case 'I': return 1.0f;
        default: return 0.0f;
    }
}

bool OSCHelpers::getBoolArg (const OSCArg& a)
{
    switch (a.tag)
    {
        case 'i': return a.intValue >= 1;
        case 'f': case 'd': return a.doubleValue >= 1.0;
        case 'h': return a.int64Value >= 1;
        case 's': case 'S': return std::atoi (a.stringValue.toRawUTF8()) >= 1;
        case 'T': case 'I': return true;
        default: return false;
    }
}

String OSCHelpers::getStringArg (const OSCArg& a)
{
    switch (a.tag)
    {
        case 'i': return String (a.intValue);
        case 'f': case 'd': return String ((float) a.doubleValue);
        case 'h': return String (a.int64Value);
        case 's': case 'S': return a.stringValue;
        case 'T': return "True";
        case 'F': return "False";
        case 'b': return "[Blob : " + String ((int64) a.blob.getSize()) + " bytes]";
        default: return {};
    }
}

var OSCHelpers::argumentToVar (const OSCArg& a)
{
    switch (a.tag)
    {
        case 'i': return a.intValue;
        case 'f': case 'd': return a.doubleValue;
        case 'h': return (int) (int32) (uint32) (uint64) a.int64Value;
        case 's': case 'S': return a.stringValue;
        case 'T': return true;
        case 'F': return false;
        case 'I': return var();
        default: return "error";
    }
}

OSCArg OSCHelpers::oscArgumentFromVar (const var& v, int boolMode)
{
    if (v.isBool())
    {
        if (boolMode == 1) return OSCArg::fromFloat ((bool) v ? 1.0f : 0.0f);
        if (boolMode == 2) return OSCArg::fromBool ((bool) v);
        return OSCArg::fromInt ((bool) v ? 1 : 0);
    }
    if (v.isInt())      return OSCArg::fromInt ((int) v);
    if (v.isInt64())    return OSCArg::fromInt ((int32) (int64) v);
    if (v.isDouble())   return OSCArg::fromFloat ((float) (double) v);
    if (v.isString())   return OSCArg::fromString (v.toString());
    if (v.isArray() && v.size() == 4)
    {
        uint32 sum = 0;
        const int shifts[] = { 24, 16, 8, 0 };
        for (int k = 0; k < 4; ++k)
            sum += (uint32) (int) ((float) v[k] * 255.0f) << shifts[k];
        return OSCArg::fromColour (sum);
    }
    if (v.isVoid() || v.isUndefined())
        return OSCArg::impulse();
    return OSCArg::fromBool (true);
}

uint32 OSCHelpers::colorToInt32 (Colour c)
{
    return componentToByte (c.getFloatRed()) | (componentToByte (c.getFloatGreen()) << 8)
         | (componentToByte (c.getFloatBlue()) << 16) | (componentToByte (c.getFloatAlpha()) << 24);
}

Colour OSCHelpers::colorFromInt32 (uint32 p)
{
    return Colour::fromFloatRGBA ((float) (p & 0xff) / 255.0f, (float) ((p >> 8) & 0xff) / 255.0f,
                                  (float) ((p >> 16) & 0xff) / 255.0f, (float) ((p >> 24) & 0xff) / 255.0f);
}

Controllable* OSCHelpers::findControllableForMessage (const OSCMessageData& m)
{
    if (Engine::mainEngine == nullptr)
        return nullptr;
    return Engine::mainEngine->getControllableForAddress (m.address, true);
}

var OSCHelpers::argumentAsValue (const OSCArg& a)
{
    switch (a.tag)
    {
        case 'i': return a.intValue;
        case 'f': case 'd': return a.doubleValue;
        case 'h': return (int64) a.int64Value;
        case 's': case 'S': return a.stringValue;
        case 'T': case 'I': return true;
        case 'F': return false;
        case 'b': return var (a.blob);
        default:
        {
            // A colour and the rarer tags: data, neither a number nor a text.
            const auto bits = (uint32) a.intValue;
            return var (MemoryBlock (&bits, sizeof (bits)));
        }
    }
}

var OSCHelpers::argumentsAsValue (const OSCMessageData& m, int count)
{
    if (m.size() < count || count < 1)
        return {};
    if (count == 1)
        return argumentAsValue (m[0]);
    Array<var> values;
    for (int i = 0; i < count; ++i)
        values.add (argumentAsValue (m[i]));
    return values;
}

void OSCHelpers::setControllableValueFromMessage (Controllable* c, const OSCMessageData& m)
{
    if (c == nullptr)
        return;

    if (auto* t = dynamic_cast<Trigger*> (c))
    {
        if (m.isEmpty() || getIntArg (m[0]) > 0)
            t->trigger();
        return;
    }

    auto* p = dynamic_cast<Parameter*> (c);
    if (p == nullptr)
        return;

    auto missing = [&] (const String& suffix) { NLOG (helpersSource, "Parameter " + p->niceName + suffix); };
    auto set = [p] (var v) { p->setValue (v, false, false, true); };

    // A value of the wrong kind is refused, not read as 0 or false. A colour
    // argument is a colour's own; too few arguments are logged below.
    const int needed = p->type == Controllable::POINT2D ? 2
                     : p->type == Controllable::POINT3D ? 3
                     : p->type == Controllable::COLOR ? (m.size() >= 4 ? 4 : 3)
                     : 1;
    const bool colourArgument = p->type == Controllable::COLOR && m.size() >= 1 && m[0].tag == 'r';
    if (! colourArgument && m.size() >= needed && ! RemoteValueCheck::accepts (*p, argumentsAsValue (m, needed), helpersSource))
        return;

    switch (p->type)
    {
        case Controllable::FLOAT:
            if (m.size() < 1) return missing (" requires 1 argument");
            return set ((double) getFloatArg (m[0]));
        case Controllable::INTEGER:
            if (m.size() < 1) return missing (" requires 1 argument");
            return set (getIntArg (m[0]));
        case Controllable::BOOLEAN:
            if (m.size() < 1) return missing (" requires 1 argument");
            if ((m[0].tag == 's' || m[0].tag == 'S') && m[0].stringValue.trim().equalsIgnoreCase ("true"))
                return set (true);
            return set (getIntArg (m[0]) > 0);
        case Controllable::STRING:
        case Controllable::TARGET:
            // A target takes the address of what it points at, as its saved form does.
            if (m.size() < 1) return missing (" requires 1 argument");
            return set (getStringArg (m[0]));
        case Controllable::ENUM:
            if (m.size() < 1) return missing (" requires at least 1 argument");
            static_cast<EnumParameter*> (p)->setValueWithKey (getStringArg (m[0]));
            return;
        case Controllable::POINT2D:
            if (m.size() < 2) return missing (" requires at least 2 arguments");
            static_cast<Point2DParameter*> (p)->setPoint (getFloatArg (m[0]), getFloatArg (m[1]));
            return;
        case Controllable::POINT3D:
            if (m.size() < 3) return missing (" requires at least 3 arguments");
            static_cast<Point3DParameter*> (p)->setVector (getFloatArg (m[0]), getFloatArg (m[1]), getFloatArg (m[2]));
            return;
        case Controllable::COLOR:
        {
            auto* cp = static_cast<ColorParameter*> (p);
            if (m.size() >= 1 && m[0].tag == 'r')
            {
                auto v = (uint32) m[0].intValue;
                cp->setColor ((float) (v >> 24) / 255.0f, (float) ((v >> 16) & 0xff) / 255.0f,
                              (float) ((v >> 8) & 0xff) / 255.0f, (float) (v & 0xff) / 255.0f);
                return;
            }
            if (m.size() < 3) return missing (" requires at least 3 arguments");
            cp->setColor (clamp01 (getFloatArg (m[0])), clamp01 (getFloatArg (m[1])), clamp01 (getFloatArg (m[2])),
                          m.size() >= 4 ? clamp01 (getFloatArg (m[3])) : 1.0f);
            return;
        }
        default:
            NLOG (helpersSource, "Type not handled : " + c->getTypeString());
            return;
    }
}

OSCMessageData OSCHelpers::getMessageForControllable (Controllable* c)
{
    OSCMessageData m (c->getControlAddress());
    if (c->type != Controllable::TRIGGER)
        addArgumentsForControllable (m, c);
    return m;
}

void OSCHelpers::addArgumentsForControllable (OSCMessageData& m, Controllable* c, var value)
{
    auto* p = dynamic_cast<Parameter*> (c);
    if (p == nullptr)
        return;

    var v = value.isVoid() ? p->getValue() : value;

    switch (p->type)
    {
        case Controllable::FLOAT:   m.add (OSCArg::fromFloat ((float) (double) v)); break;
        case Controllable::INTEGER: m.add (OSCArg::fromInt ((int) v)); break;
        case Controllable::BOOLEAN: m.add (OSCArg::fromInt ((bool) v ? 1 : 0)); break;
        case Controllable::STRING:
        case Controllable::TARGET:  m.add (OSCArg::fromString (v.toString())); break;
        case Controllable::ENUM:    m.add (OSCArg::fromString (static_cast<EnumParameter*> (p)->getValueKey())); break;
        case Controllable::POINT2D:
        case Controllable::POINT3D:
            for (int i = 0; i < v.size(); ++i)
                m.add (OSCArg::fromFloat ((float) v[i]));
            break;
        case Controllable::COLOR:
        {
            float rgba[4];
            if (v.isArray() && v.size() >= 4)
            {
                for (int i = 0; i < 4; ++i)
                    rgba[i] = clamp01 ((float) v[i]);
            }
            else
            {
                auto col = v.isString() ? Colour ((uint32) v.toString().getHexValue32())
                                        : static_cast<ColorParameter*> (p)->getColor();
                rgba[0] = col.getFloatRed(); rgba[1] = col.getFloatGreen();
                rgba[2] = col.getFloatBlue(); rgba[3] = col.getFloatAlpha();
            }
            m.add (OSCArg::fromColour ((componentToByte (rgba[0]) << 24) | (componentToByte (rgba[1]) << 16)
                                       | (componentToByte (rgba[2]) << 8) | componentToByte (rgba[3])));
            break;
        }
        default:
            if (p->getValue().isArray())
                for (int i = 0; i < v.size(); ++i)
                    m.add (oscArgumentFromVar (v[i], 0));
            else
                m.add (oscArgumentFromVar (p->getValue(), 0));
            break;
    }
}

ControllableContainer* OSCHelpers::getParentContainerForAddress (ControllableContainer* root, const String& address)
{
    if (root == nullptr)
        return nullptr;

    StringArray parts;
    parts.addTokens (address, "/", "\"");
    if (address.startsWithChar ('/') && parts.size() > 0)
        parts.remove (0);
    if (parts.size() > 0)
        parts.remove (parts.size() - 1);
    if (parts.isEmpty())
        return Engine::mainEngine;
    return root->getContainerForAddressSplit (parts, true, false, true);
}

String OSCHelpers::messageToString (const OSCMessageData& m)
{
    String s = m.address;
    for (auto& a : m.args)
        s += "\n" + getStringArg (a);
    return s;
}

StringArray OSCHelpers::getLocalIPs()
{
    StringArray ips;
    Array<NetworkAdapter> adapters;
    if (NetworkInterfaces::listAdapters (adapters).wasOk())
        for (auto& adapter : adapters)
            for (auto& ip : adapter.getAddressTexts (false))
                ips.addIfNotAlreadyThere (ip);
    ips.sort (false);
    return ips;
}

void OSCHelpers::logOSCFormatError (const void* data, size_t size)
{
    // Shown as text with the bytes that are not printable escaped, so a
    // binary packet cannot garble the log.
    String text;
    auto* bytes = static_cast<const uint8*> (data);
    const size_t shown = jmin (size, (size_t) OSCFormatErrorLog::shownBytes);
    for (size_t i = 0; i < shown; ++i)
    {
        auto b = bytes[i];
        text += (b >= 32 && b < 127) ? String::charToString ((juce_wchar) b)
                                     : "\\x" + String::toHexString ((int) b).paddedLeft ('0', 2);
    }
    if (shown < size)
        text << "... (" << (int64) size << " bytes)";
    NLOGERROR (helpersSource, "OSC Error : " + text);
}

} // namespace juce
