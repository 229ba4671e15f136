#pragma once

namespace juce
{

/** The text being typed in the window's fields. */
class TypedText
{
public:
    /** Commits what is being typed, as a click elsewhere would: the text boxes
        (a long text, a comment) take what they show, whose posted change may
        still be to come, then the label that edits (a name, a number, an
        expression, a slider's box) takes its text, or drops it where a click
        drops it: the order of their keys, since a label that edits holds the
        focus. A commit the parameter refuses goes as it goes for that click.
        Called before a save, a quit, "New" and "Open" read or replace what the
        fields edit. A commit may rebuild or delete the fields and their
        editors: callers hold nothing of them. Nothing to do off the message
        thread, where no field lives. */
    static void commit();

    /** commit, then next once every question the commit opened ("Be careful !"
        at a taken address) is answered and its answer has done its work: at
        once when it opened none. One question at a time: what follows (a
        save, the quit's own question) finds what the answer made. */
    static void commitThen (std::function<void()> next);

private:
    /** The label whose editor a click elsewhere would close; null when none. */
    static Label* labelBeingEdited();

    using ModalList = Array<Component::SafePointer<Component>>;
    static ModalList openModals();
    /** next once no modal is open that was not in before. */
    static void afterQuestionsSince (const ModalList& before, std::function<void()> next);
};

} // namespace juce
