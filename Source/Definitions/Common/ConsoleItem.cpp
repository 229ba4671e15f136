/*
 * Turns creation data and a kind's description into a named item with up to three parameters. A
 * parameter is made only when the kind describes it, so code using these pointers must expect
 * null.
 */
#include "ConsoleItem.h"

using namespace juce;

namespace
{
    // A missing property and an empty text both give the fallback.
    String consoleItemTextOr (const var& params, const char* key, const String& fallback)
    {
        const String s = params.getProperty (key, var()).toString();
        return s.isNotEmpty() ? s : fallback;
    }
}

ConsoleItem::ConsoleItem (var creationData, const ConsoleItemKind& kind, bool canBeDisabled)
    : BaseItem (consoleItemTextOr (creationData, "name", kind.itemName != nullptr ? kind.itemName : kind.typeName), canBeDisabled),
      params (creationData),
      typeString (consoleItemTextOr (creationData, "type", kind.typeName))
{
    if (kind.idDescription != nullptr)
    {
        // Keeps the starting ID within the parameter's range: a given 0 or -5 becomes 1.
        const int initial = jmax (1, (int) creationData.getProperty ("ID", 1));
        id = new IntParameter ("ID", kind.idDescription, initial, 1, std::numeric_limits<int>::max());
        // Saved even at its default: an item loaded without a saved "ID"
        // would keep the temporary one it was built with.
        id->alwaysSaveValue = true;
        addControllable (id);
    }

    if (kind.nameDescription != nullptr)
    {
        userName = new StringParameter ("Name", kind.nameDescription, kind.defaultName);
        addControllable (userName);
    }

    if (kind.useAnotherDescription != nullptr)
    {
        useAnother = new IntParameter ("Use another", kind.useAnotherDescription, 0, 0, std::numeric_limits<int>::max());
        addControllable (useAnother);
    }
}

ConsoleItem::~ConsoleItem() = default;

int ConsoleItem::getID()
{
    // 0 cannot clash with a real "ID", whose minimum is 1.
    return id != nullptr ? id->intValue() : 0;
}
