#pragma once

namespace juce
{

/** Files saved by earlier versions hold some lists' items twice: under
    "items", and again under "containers" by their short names (every curve's
    keys). A list loads its items from "items" alone; the copies are never
    read as children. */
class SavedItemCopies
{
public:
    /** The copies in a container's saved form: none unless it has both keys. */
    explicit SavedItemCopies (const var& savedForm);

    bool isEmpty() const noexcept                   { return itemNames.empty(); }
    bool isCopy (const Identifier& childKey) const;

    /** The saved form as it is without its copies: the form itself when it
        holds none, else a shallow copy whose "containers" keeps the other
        children (and goes when none is left). */
    static var withoutCopies (const var& savedForm);

private:
    std::unordered_set<String> itemNames;
};

} // namespace juce
