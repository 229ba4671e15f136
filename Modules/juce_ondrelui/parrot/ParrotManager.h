#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/parrot/Parrot.h>

namespace juce
{

/** "Parrots", the project's value recorders: saved under "parrots", kept out
    of the remote control, emptied with the project (no undo) and deleted with
    the engine. While it exists, every controllable widget's menu holds its
    "Set in Parrot" submenu. */
class ParrotManager : public BaseManager<Parrot>
{
public:
    ParrotManager();
    ~ParrotManager() override;

    LUMIVAR_DECLARE_SINGLETON (ParrotManager)

    static constexpr const char* panelName = "Parrots";

    /** "Set in Parrot": one entry per parrot (ticked when it targets c), then "Create new Parrot". */
    static constexpr int createParrotMenuId = 19999;
    static constexpr int firstParrotMenuId = 20000;

    void addMenuEntries (Controllable* c, PopupMenu& menu);
    /** True when the id is one of the submenu's; acts on it while c lives. */
    bool handleMenuResult (Controllable* c, int id);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParrotManager)
};

} // namespace juce
