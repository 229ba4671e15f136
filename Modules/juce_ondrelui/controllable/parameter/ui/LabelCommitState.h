#pragma once

namespace juce
{

/** The state the label widgets keep on their JUCE Label while it edits: the
    text before the edit, and the mark of a commit made when the editor closed. */
namespace
{
    const Identifier textBeforeEditKey ("textBeforeEdit");
    const Identifier committedTextKey ("committedText");

    /** True once, for the label's announcement that follows a commit made when
        its editor closed. */
    inline bool labelAnnouncesCommittedText (Label& label)
    {
        return label.getProperties().remove (committedTextKey);
    }
}

} // namespace juce
