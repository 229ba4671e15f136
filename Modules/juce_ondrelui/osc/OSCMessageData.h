#pragma once

namespace juce
{

/** One OSC argument with the type tag it travels under.

    Each tag uses one field: i c r m (32 bits, in intValue), h t (int64Value),
    f d (doubleValue), s S (stringValue), b (blob). T F N I carry no data. */
struct OSCArg
{
    char tag = 'N';
    int32 intValue = 0;
    int64 int64Value = 0;
    double doubleValue = 0.0;
    String stringValue;
    MemoryBlock blob;

    static OSCArg fromInt (int32 v)                 { OSCArg a; a.tag = 'i'; a.intValue = v; return a; }
    static OSCArg fromInt64 (int64 v)               { OSCArg a; a.tag = 'h'; a.int64Value = v; return a; }
    static OSCArg fromFloat (float v)               { OSCArg a; a.tag = 'f'; a.doubleValue = v; return a; }
    static OSCArg fromDouble (double v)             { OSCArg a; a.tag = 'd'; a.doubleValue = v; return a; }
    static OSCArg fromString (const String& v)      { OSCArg a; a.tag = 's'; a.stringValue = v; return a; }
    static OSCArg fromBlob (const MemoryBlock& v)   { OSCArg a; a.tag = 'b'; a.blob = v; return a; }
    static OSCArg fromBool (bool v)                 { OSCArg a; a.tag = v ? 'T' : 'F'; return a; }
    static OSCArg fromColour (uint32 rgba)          { OSCArg a; a.tag = 'r'; a.intValue = (int32) rgba; return a; }
    static OSCArg impulse()                         { OSCArg a; a.tag = 'I'; return a; }
    static OSCArg withTag (char tag)                { OSCArg a; a.tag = tag; return a; }

    bool operator== (const OSCArg& o) const;
    bool operator!= (const OSCArg& o) const         { return ! (*this == o); }
};

/** A decoded or to-be-sent OSC message. The sender fields are filled by
    the UDP receiver and stay empty for messages from elsewhere. */
struct OSCMessageData
{
    String address;
    Array<OSCArg> args;
    String senderAddress;
    int senderPort = 0;

    OSCMessageData() = default;
    explicit OSCMessageData (const String& a) : address (a) {}
    OSCMessageData (const String& a, std::initializer_list<OSCArg> list) : address (a)
    {
        for (auto& arg : list)
            args.add (arg);
    }

    int size() const                        { return args.size(); }
    bool isEmpty() const                    { return args.isEmpty(); }
    const OSCArg& operator[] (int i) const  { return args.getReference (i); }
    void add (const OSCArg& a)              { args.add (a); }

    /** The tags of all arguments, without the leading ','. */
    String getTypeTags() const;
};

} // namespace juce
