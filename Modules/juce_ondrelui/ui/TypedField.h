#pragma once

namespace juce
{

/** A field whose typed text reaches its value only through a message its
    editor posts (a TextEditor's change): a batch of keys that ends with a
    save or a quit runs that command before the message comes. Every such
    field is listed while it lives, so that TypedText::commit takes what it
    shows first. Made and deleted on the message thread, as components are. */
class TypedField
{
public:
    TypedField();
    virtual ~TypedField();

    /** Takes the text typed and not yet taken as the value, and ends the edit
        (its undo step) as a click elsewhere would; the editor stays open. The
        value's change may delete fields, this one too. */
    virtual void commitTypedText() = 0;

    /** commitTypedText on every field still alive when its turn comes. */
    static void commitAll();

private:
    JUCE_DECLARE_NON_COPYABLE (TypedField)
};

} // namespace juce
