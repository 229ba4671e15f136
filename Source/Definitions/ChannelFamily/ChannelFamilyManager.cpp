/*
 * Keeps the channel families and answers lookups by address or by name across them. Exchange data
 * enters through importData, which merges by name instead of replacing, and getDefaultContent
 * produces the built-in set in the nesting that importData reads. channelTypesList is a flat copy
 * of the pointers, current only as of the last updateChannelTypesList call. Target parameters get
 * this manager as their root, and removal of a family is decided by asking about its types one by
 * one.
 */
#include "ChannelFamilyManager.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (ChannelFamilyManager)

ChannelFamilyManager::ChannelFamilyManager() : GuardedRemovalManager<ChannelFamily> ("Channel Families")
{
    itemTypeName = "ChannelFamily";
    selectItemOnAdd = true;
}

ChannelFamilyManager::~ChannelFamilyManager()
{
    // Empties the list while this class's own members still exist; the base destructor runs only
    // after they are gone.
    clear();
}

void ChannelFamilyManager::updateChannelTypesList()
{
    channelTypesList.clearQuick();
    channelTypesList.minimiseStorageOverheads();

    // One lock at a time, counts read anew at each step: the lists may change
    // between two steps.
    for (int f = 0; ChannelFamily* family = getItemAt (f); ++f)
    {
        // A null from getItemAt ends the loop, so no count is kept that could go stale. Types come
        // out grouped by family, in list order.
        for (int t = 0; ChannelType* type = family->channelTypes.getItemAt (t); ++t)
        {
            channelTypesList.add (type);
        }
    }
}

void ChannelFamilyManager::importData (var data)
{
    // Anything but an array, a void value included, leaves the families untouched.
    if (! data.isArray())
        return;

    for (int i = 0; i < data.size(); ++i)
    {
        const var entry = data[i];
        const String name = (entry.hasProperty ("niceName") ? entry.getProperty ("niceName", var()).toString()
                                                            : String ("nop")).trim();

        ChannelFamily* match = nullptr;
        // There is no early exit, so among families of the same name the last one receives the
        // types. The list is read again for each entry, which lets an entry match a family added
        // by an earlier one.
        for (auto* f : getItemsArray())
            if (f->niceName.trim() == name)
                match = f;

        if (match == nullptr)
        {
            // The entry goes in whole, its types included, so the type merge below is skipped.
            addItemsFromJSON (Array<var> { entry }, true);
            continue;
        }

        // A missing level yields a void value, and asking that for a property yields void again;
        // the array test in the loop then ends it before the first pass.
        const var typesData = entry.getProperty ("containers", var())
                                   .getProperty ("channelTypes", var())
                                   .getProperty ("items", var());
        for (int t = 0; typesData.isArray() && t < typesData.size(); ++t)
        {
            const var typeEntry = typesData[t];
            const String typeName = typeEntry.hasProperty ("niceName") ? typeEntry.getProperty ("niceName", var()).toString()
                                                                        : String ("plop");
            bool exists = false;
            // Type names are compared exactly, without the trimming that family names get. A type
            // that already exists keeps its own settings; those in the entry are not applied to
            // it.
            for (auto* existing : match->channelTypes.getItemsArray())
                exists = exists || existing->niceName == typeName;

            if (! exists)
                match->channelTypes.addItemFromJSON (typeEntry, true);
        }
    }
}

var ChannelFamilyManager::getDefaultContent()
{
    struct TypeDef { const char* name; bool htp; bool grandMaster; };
    struct FamilyDef { const char* name; std::vector<TypeDef> types; };

    // Built on the first call and reused; the order of families and types here is the order in the
    // returned list.
    static const std::vector<FamilyDef> families {
        { "Dimmer", { { "Intensity", true, true }, { "Haze", true, false }, { "Fan", true, false }, { "Shutter", false, false },
                      { "Strobe", false, false }, { "Chase", false, false }, { "Dimmer Speed", false, false },
                      { "Chase Speed", false, false }, { "Chase Fade", false, false } } },
        { "Color", { { "Red", false, false }, { "Green", false, false }, { "Blue", false, false }, { "White", false, false },
                     { "Amber", false, false }, { "UV", false, false }, { "Cyan", false, false }, { "Magenta", false, false },
                     { "Yellow", false, false }, { "Hue", false, false }, { "Sat", false, false }, { "Color", false, false },
                     { "Color Macro", false, false }, { "Color Speed", false, false }, { "Color 1", false, false },
                     { "Color 2", false, false }, { "CTC", false, false }, { "CTO", false, false }, { "Color Ctrl", false, false } } },
        { "Position", { { "Pan", false, false }, { "Tilt", false, false }, { "PT Speed", false, false } } },
        { "Focus", { { "Frost", false, false }, { "Focus", false, false }, { "Zoom", false, false } } },
        { "Gobo", { { "Gobo 1", false, false }, { "Gobo 1 Rot", false, false }, { "Gobo 2", false, false },
                    { "Gobo 2 Rot", false, false }, { "Gobo Speed", false, false } } },
        { "Beam", { { "Iris", false, false }, { "Prism", false, false }, { "Prism Rot", false, false }, { "Beam Speed", false, false } } },
        { "Control", { { "Ctrl", false, false }, { "Reset", false, false }, { "Lamp", false, false }, { "FX Speed", false, false } } },
    };

    // The returned var shares ownership of the new object through its reference count, so nothing
    // has to delete it.
    auto parameter = [] (const String& address, var value)
    {
        auto* p = new DynamicObject();
        p->setProperty ("value", value);
        p->setProperty ("controlAddress", address);
        return var (p);
    };

    Array<var> list;
    for (auto& family : families)
    {
        Array<var> types;
        for (auto& type : family.types)
        {
            auto* t = new DynamicObject();
            t->setProperty ("niceName", type.name);
            Array<var> params;
            // Only settings that are switched on are written. "Intensity" gets both parameters,
            // "Haze" just the mode, and "Shutter" no "parameters" property at all. The mode is
            // given by its option label, not by the "HTP" data behind it.
            if (type.htp)
                params.add (parameter ("/channelMode", "Highest Takes Precedence"));
            if (type.grandMaster)
                params.add (parameter ("/reactToGrandMaster", true));
            if (! params.isEmpty())
                t->setProperty ("parameters", params);
            t->setProperty ("type", "ChannelType");
            types.add (var (t));
        }

        // The nesting containers, channelTypes, items must match the path importData follows, or
        // the types would not be found in a merge.
        auto* typesManager = new DynamicObject();
        typesManager->setProperty ("items", types);
        auto* containers = new DynamicObject();
        containers->setProperty ("channelTypes", var (typesManager));

        auto* f = new DynamicObject();
        f->setProperty ("niceName", family.name);
        f->setProperty ("editorIsCollapsed", true);
        f->setProperty ("containers", var (containers));
        f->setProperty ("type", "ChannelFamily");
        list.add (var (f));
    }

    return list;
}

ChannelType* ChannelFamilyManager::getChannelTypeForAddress (const String& address)
{
    // The cast turns an address that leads to some other container, such as a family, into null.
    return dynamic_cast<ChannelType*> (getContainerForAddress (address));
}

ChannelType* ChannelFamilyManager::getChannelTypeByNames (const String& familyName, const String& typeName)
{
    // Both names must match exactly. If a matching family lacks the type, the search goes on to
    // later families of that name.
    for (auto* f : getItemsArray())
        if (f->niceName == familyName)
            for (auto* t : f->channelTypes.getItemsArray())
                if (t->niceName == typeName)
                    return t;
    return nullptr;
}

void ChannelFamilyManager::configureTargetParameter (TargetParameter* p, bool acceptTypes, bool acceptFamilies)
{
    if (p == nullptr)
        return;

    p->targetType = TargetParameter::CONTAINER;
    // The flags are captured by value because the filter outlives this call. With both false it
    // accepts no container.
    p->containerFilter = [acceptTypes, acceptFamilies] (ControllableContainer* cc)
    {
        return (acceptTypes && dynamic_cast<ChannelType*> (cc) != nullptr)
            || (acceptFamilies && dynamic_cast<ChannelFamily*> (cc) != nullptr);
    };
    p->setRootContainer (getInstance());
}

bool ChannelFamilyManager::refusesRemoval (ChannelFamily* family)
{
    if (family == nullptr)
        return false;

    // The first type that refuses settles it; an empty family is never refused.
    for (auto* t : family->channelTypes.getItemsArray())
        if (ChannelTypeManager::refusesRemovalOf (t, niceName))
            return true;
    return false;
}
