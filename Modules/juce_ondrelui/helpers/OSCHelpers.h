#pragma once

namespace juce
{

/** Conversions between OSC arguments and the object model's values, shared
    by all OSC traffic so that every path reads and writes values alike. */
class OSCHelpers
{
public:
    static int getIntArg (const OSCArg& a);
    static float getFloatArg (const OSCArg& a);
    static bool getBoolArg (const OSCArg& a);
    static String getStringArg (const OSCArg& a);
    static var argumentToVar (const OSCArg& a);
    /** The argument as the value RemoteValueCheck weighs: numbers, texts and
        switches as themselves, an impulse as true, a blob, a colour or
        anything else as binary data (no number, no text). */
    static var argumentAsValue (const OSCArg& a);
    /** The first count arguments (count >= 2) as an array of such values,
        or argument 0 alone (count 1); void when there are fewer. */
    static var argumentsAsValue (const OSCMessageData& m, int count);

    /** boolMode 0 sends booleans as "i" 1/0, 1 as "f" 1/0, 2 as "T"/"F". */
    static OSCArg oscArgumentFromVar (const var& value, int boolMode);

    /** Red in bits 0-7, then green, blue, alpha in bits 24-31. */
    static uint32 colorToInt32 (Colour c);
    static Colour colorFromInt32 (uint32 packed);

    /** The controllable of the main engine's tree at the message's address. */
    static Controllable* findControllableForMessage (const OSCMessageData& m);
    /** A trigger fires, a parameter takes the value of the arguments. */
    static void setControllableValueFromMessage (Controllable* c, const OSCMessageData& m);
    /** The controllable's control address and its current value. */
    static OSCMessageData getMessageForControllable (Controllable* c);
    static void addArgumentsForControllable (OSCMessageData& m, Controllable* c, var value = var());

    /** The container that holds the addressed element; the main engine for
        a top-level address; null when not found. */
    static ControllableContainer* getParentContainerForAddress (ControllableContainer* root, const String& address);

    /** The address, then one line per argument. */
    static String messageToString (const OSCMessageData& m);

    /** The machine's IPv4 addresses, sorted as text. */
    static StringArray getLocalIPs();

    /** Logs "OSC Error : " and the packet's first bytes as text. */
    static void logOSCFormatError (const void* data, size_t size);

private:
    OSCHelpers() = delete;
};

} // namespace juce
