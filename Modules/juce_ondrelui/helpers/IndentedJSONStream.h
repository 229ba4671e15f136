#pragma once

namespace juce
{

/** Takes JSON on one line as JUCE's writer writes it (JSON::writeToStream
    with allOnOneLine) and passes it on in the layout the same writer gives
    without allOnOneLine: the same bytes as writing the data indented, made
    from the one-line text alone, a run at a time. Strings are copied as
    they are (that writer escapes every control character, so a line break
    never comes from inside one). */
class IndentedJSONStream : public OutputStream
{
public:
    explicit IndentedJSONStream (OutputStream& destination);
    ~IndentedJSONStream() override;

    /** Passes on what waits in the buffer (the end of the text needs it). */
    void flush() override;
    bool write (const void* data, size_t size) override;
    int64 getPosition() override            { return position; }
    bool setPosition (int64) override       { return false; }

private:
    void take (char c);
    void put (char c);
    void putLineBreak();
    void passOn();

    OutputStream& out;
    int64 position = 0;
    int level = 0;
    JSONStringScan strings;
    bool ok = true;
    /** The '{', '[' or ',' read whose layout depends on the next byte. */
    char waiting = 0;
    std::vector<char> buffer;

    JUCE_DECLARE_NON_COPYABLE (IndentedJSONStream)
};

} // namespace juce
