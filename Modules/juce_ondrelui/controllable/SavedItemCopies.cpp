/*
 * Finds the children of a saved form that merely repeat its items, by comparing their keys with
 * the items' short names. The constructor gathers those names once; the filter then tests each
 * child against them and builds a new form only if some child was a copy.
 */
namespace juce
{

namespace
{
    const Identifier& savedItemsKey()       { static const Identifier k ("items"); return k; }
    const Identifier& savedChildrenKey()    { static const Identifier k ("containers"); return k; }
}

SavedItemCopies::SavedItemCopies (const var& savedForm)
{
    auto* form = savedForm.getDynamicObject();
    if (form == nullptr || ! form->hasProperty (savedChildrenKey()))
        return;

    // When "items" is not a list no names are gathered, so no child counts as a copy.
    auto* items = form->getProperty (savedItemsKey()).getArray();
    if (items == nullptr)
        return;

    // An item saves its short name only when it is not the one its name gives.
    static const Identifier niceNameKey ("niceName"), shortNameKey ("shortName");
    for (auto& entry : *items)
    {
        if (auto* e = entry.getDynamicObject())
        {
            const var shortName = e->getProperty (shortNameKey);
            // A saved short name wins over the one derived from the nice name; an entry with
            // neither adds nothing.
            if (shortName.isString())
                itemNames.insert (shortName.toString());
            else if (e->hasProperty (niceNameKey))
                itemNames.insert (toShortName (e->getProperty (niceNameKey).toString(), true));
        }
    }
}

bool SavedItemCopies::isCopy (const Identifier& childKey) const
{
    return ! itemNames.empty() && itemNames.count (childKey.toString()) > 0;
}

var SavedItemCopies::withoutCopies (const var& savedForm)
{
    const SavedItemCopies copies (savedForm);
    auto* children = savedForm[savedChildrenKey()].getDynamicObject();
    if (copies.isEmpty() || children == nullptr)
        return savedForm;

    var kept (new DynamicObject());
    for (auto& child : children->getProperties())
        if (! copies.isCopy (child.name))
            kept.getDynamicObject()->setProperty (child.name, child.value);

    // Equal counts mean no child was left out, so the caller gets its own object back.
    if (kept.getDynamicObject()->getProperties().size() == children->getProperties().size())
        return savedForm;

    var result (new DynamicObject());
    for (auto& p : savedForm.getDynamicObject()->getProperties())
    {
        // With items a and b, children a, b and c leave only c; children a and b alone leave no
        // "containers" key.
        if (p.name != savedChildrenKey())
            result.getDynamicObject()->setProperty (p.name, p.value);
        else if (kept.getDynamicObject()->getProperties().size() > 0)
            result.getDynamicObject()->setProperty (p.name, kept);
    }
    return result;
}

} // namespace juce
