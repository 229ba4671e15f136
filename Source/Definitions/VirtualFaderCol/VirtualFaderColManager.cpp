/*
 * Turns a word, page, column and number into a live element and passes a value to it. The list of
 * columns is the source: adding or removing one rebuilds both address maps whole, and elements ask
 * for the same through rebuildVirtualFaderElementMap. The public setters funnel into
 * setSliderValue or setButtonValue, which move to the message thread before looking the address
 * up, so the pointer found is used at once and never carried between threads.
 */
#include "VirtualFaderColManager.h"
#include "Brain.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (VirtualFaderColManager)

void rebuildVirtualFaderElementMap()
{
    // Elements can come and go while no manager exists; this call must not create one for them.
    if (auto* manager = VirtualFaderColManager::getInstanceWithoutCreating())
        manager->rebuildElementMap();
}

namespace
{
    // Builds the key that both the rebuild and the lookups use, so the two cannot drift apart:
    // above, 2, 3 and 4 give "above/2/3/4", while a number of 0 drops the last part, as in
    // "fader/2/3".
    String vfManagerKey (const String& word, const String& page, const String& col, int number)
    {
        return word + "/" + page + "/" + col + (number > 0 ? "/" + String (number) : String());
    }

    /** The list's items in order, each fetched under its items lock. */
    template <class List, class Use>
    void vfManagerEachOf (List& list, Use use)
    {
        // The size is checked again at each step because the lock is free while use runs, and the
        // list may have changed meanwhile.
        for (int i = 0;; ++i)
        {
            decltype (list.items.getFirst()) item = nullptr;
            {
                const ScopedLock sl (list.items.getLock());
                if (i >= list.items.size())
                    return;
                item = list.items.getUnchecked (i);
            }
            // Places are handed out from 1, since vfManagerKey takes 0 to mean no number.
            use (item, i + 1);
        }
    }
}

VirtualFaderColManager::VirtualFaderColManager()
    : ConsoleManager<VirtualFaderCol> ("VirtualFaderCol", "VirtualFaderCol")
{
    saveAndLoadRecursiveData = true;
}

VirtualFaderColManager::~VirtualFaderColManager()
{
    // The columns go while the maps are whole; their rebuilds do nothing now.
    destroying = true;
    clear();
}

//==============================================================================
void VirtualFaderColManager::rebuildElementMap()
{
    // Declared ahead of the lock below, so after the swap the old contents are freed only once
    // addressLock has been released.
    std::unordered_map<String, VirtualFaderButton*> buttons;
    std::unordered_map<String, VirtualFaderSlider*> sliders;

    auto* brain = Brain::getInstanceWithoutCreating();
    const bool loading = brain != nullptr && brain->isLoading;
    if (destroying)
        return;

    // While loading, the maps only empty: no rebuild per element, and no
    // key left on an element the load replaces.
    if (! loading)
    {
        vfManagerEachOf (*this, [&] (VirtualFaderCol* c, int)
        {
            const String page = c->pageNumber->stringValue(), col = c->colNumber->stringValue();
            // The number is the place in the column's list, not a stored value: with the second of
            // three buttons gone, the third is found under 2 after the next rebuild.
            vfManagerEachOf (c->aboveButtons, [&] (VirtualFaderButton* b, int n) { buttons[vfManagerKey ("above", page, col, n)] = b; });
            vfManagerEachOf (c->belowButtons, [&] (VirtualFaderButton* b, int n) { buttons[vfManagerKey ("below", page, col, n)] = b; });
            vfManagerEachOf (c->rotaries, [&] (VirtualFaderSlider* s, int n) { sliders[vfManagerKey ("rotary", page, col, n)] = s; });
            sliders[vfManagerKey ("fader", page, col, 0)] = &c->fader;
        });
    }

    const ScopedLock al (addressLock);
    buttonsByAddress.swap (buttons);
    slidersByAddress.swap (sliders);
}

StringArray VirtualFaderColManager::getElementKeys()
{
    StringArray keys;
    const ScopedLock al (addressLock);
    for (auto& [k, b] : buttonsByAddress)
        keys.add (k);
    for (auto& [k, s] : slidersByAddress)
        keys.add (k);
    // The maps have no order of their own; sorting makes the result repeatable.
    keys.sort (false);
    return keys;
}

// Tries the asked page, then page 0: page 3, column 2, above button 1 looks for "above/3/2/1",
// then "above/0/2/1". The lock covers the lookup only, not the life of the element returned, which
// is why the setters call this on the message thread.
template <class T>
T* VirtualFaderColManager::find (const std::unordered_map<String, T*>& map, const String& word, int page, int col, int number)
{
    const ScopedLock al (addressLock);
    if (word != "fader" && number < 1)
        return nullptr;
    for (int p : { page, 0 })
        if (auto found = map.find (vfManagerKey (word, String (p), String (col), number)); found != map.end())
            return found->second;
    return nullptr;
}

VirtualFaderSlider* VirtualFaderColManager::getSliderAt (const String& word, int page, int col, int number)
{
    // Fader keys carry no number, so whatever the caller passed is replaced by 0.
    return find (slidersByAddress, word, page, col, word == "fader" ? 0 : number);
}

VirtualFaderButton* VirtualFaderColManager::getButtonAt (const String& word, int page, int col, int number)
{
    return find (buttonsByAddress, word, page, col, number);
}

//==============================================================================
void VirtualFaderColManager::setFaderValue (int page, int col, float value, const String& origin, int incrementIndex, bool isRelative)
{
    setSliderValue ("fader", page, col, 0, value, origin, incrementIndex, isRelative);
}

void VirtualFaderColManager::setRotaryValue (int page, int col, int number, float value, const String& origin,
                                             int incrementIndex, bool isRelative)
{
    setSliderValue ("rotary", page, col, number, value, origin, incrementIndex, isRelative);
}

void VirtualFaderColManager::setSliderValue (const String& word, int page, int col, int number, float value,
                                             const String& origin, int incrementIndex, bool isRelative)
{
    if (! MessageManager::existsAndIsCurrentThread())
    {
        MessageManager::callAsync ([=]
        {
            // Fetched again when the message runs, because the manager may have been destroyed
            // since the call was posted.
            if (auto* manager = getInstanceWithoutCreating())
                manager->setSliderValue (word, page, col, number, value, origin, incrementIndex, isRelative);
        });
        return;
    }

    // An address that no element holds is ignored silently.
    if (auto* s = getSliderAt (word, page, col, number))
        s->applyValue (value, origin, incrementIndex, isRelative);
}

void VirtualFaderColManager::setAboveButtonValue (int page, int col, int number, float value, const String&)
{
    setButtonValue ("above", page, col, number, value);
}

void VirtualFaderColManager::setBelowButtonValue (int page, int col, int number, float value, const String&)
{
    setButtonValue ("below", page, col, number, value);
}

void VirtualFaderColManager::setButtonValue (const String& word, int page, int col, int number, float value)
{
    if (! MessageManager::existsAndIsCurrentThread())
    {
        MessageManager::callAsync ([=]
        {
            if (auto* manager = getInstanceWithoutCreating())
                manager->setButtonValue (word, page, col, number, value);
        });
        return;
    }

    if (auto* b = getButtonAt (word, page, col, number))
    {
        // The comparison is exact, so 0.5 or 2 releases just as 0 does.
        if (value == 1.0f)
            b->press();
        else
            b->release();
    }
}

//==============================================================================
void VirtualFaderColManager::onItemAdded (VirtualFaderCol*, var)
{
    // The order has to be settled before the maps are rebuilt, as it decides which of two columns
    // keeps a shared key.
    reorderItems();
    rebuildElementMap();
}

void VirtualFaderColManager::onItemRemoved (VirtualFaderCol*)
{
    // The maps hold plain pointers, so they are rebuilt whenever a column leaves. During the
    // manager's own destruction this call returns early.
    rebuildElementMap();
}
