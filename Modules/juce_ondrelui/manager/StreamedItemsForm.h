#pragma once

namespace juce
{

class BaseManagerCore;

/** A list's saved form in a streamed save (ControllableContainer::
    ScopedStreamedSave): the list's own keys as they were made and, in place
    of its "items", the items themselves. A JSON writer that reaches them gets
    their saved forms one at a time, each made then and let go once written,
    so a save never holds the forms of a whole list. The text written is the
    text of the whole form, and a copy (clone) is the whole form; read as
    data, its "items" are void: only a writer may read it. */
class StreamedItemsForm : public DynamicObject
{
public:
    /** The list's form, its own keys then its items in place of "items":
        those saved with it when a writer reaches them, in their order. */
    StreamedItemsForm (const NamedValueSet& listKeys, BaseManagerCore& manager, bool includeNonOverriden);

    void writeAsJSON (OutputStream&, int indentLevel, bool allOnOneLine, int maximumDecimalPlaces) override;
    Ptr clone() override;

    /** The items' saved forms, all made now, as the whole form holds them. */
    var getItemForms() const;

private:
    void writeItems (OutputStream&, int indentLevel, bool allOnOneLine, int decimals);

    WeakReference<ControllableContainer> list;
    const bool includeNonOverriden;

    JUCE_DECLARE_NON_COPYABLE (StreamedItemsForm)
};

} // namespace juce
