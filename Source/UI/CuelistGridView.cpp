/*
 * Connects the numbered grid to the cuelists held by the Brain: a cell's number is looked up as a
 * cuelist id, both for its display and for its menu. An empty cell offers creation, a filled one
 * playback and programmer actions. Menu entries keep the id rather than a pointer, and look up the
 * cuelist and the main programmer when chosen.
 */
#include "CuelistGridView.h"

#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/Cue/Cue.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (CuelistGridView)

CuelistGridView::CuelistGridView()
{
    typeName = "Cuelist";
    numCells = 200;
}

CuelistGridView::~CuelistGridView() = default;

ConsoleItem* CuelistGridView::findObject (int id)
{
    auto* brain = Brain::getInstanceWithoutCreating();
    return brain != nullptr ? brain->getCuelistById (id) : nullptr;
}

bool CuelistGridView::isRunning (ConsoleItem& o)
{
    // The grid passes its items as the base type; an item of another type, or one without isOn,
    // counts as not running.
    auto* c = dynamic_cast<Cuelist*> (&o);
    return c != nullptr && c->isOn != nullptr && c->isOn->boolValue();
}

PopupMenu CuelistGridView::buildCellMenu (int id)
{
    PopupMenu menu;
    auto* brain = Brain::getInstanceWithoutCreating();
    auto* cuelist = brain != nullptr ? brain->getCuelistById (id) : nullptr;
    if (cuelist == nullptr)
    {
        addCreateEntry (menu, "cuelist", id);
        return menu;
    }

    // Each entry finds its cuelist again: one deleted meanwhile is left alone.
    auto on = [id] (std::function<void (Cuelist&)> f)
    {
        // Both id and f are captured by value, because the entry is run after buildCellMenu() has
        // returned.
        return [id, f]
        {
            if (auto* b = Brain::getInstanceWithoutCreating())
                if (auto* c = b->getCuelistById (id))
                    f (*c);
        };
    };
    // Asked when an entry runs, not while the menu is built, so the programmer is the one in place
    // at that moment.
    auto mainProgrammer = []
    {
        auto* input = UserInputManager::getInstance();
        return input != nullptr ? input->getProgrammer (true) : nullptr;
    };
    auto withTargetCue = [mainProgrammer] (bool replace)
    {
        return [mainProgrammer, replace] (Cuelist& c)
        {
            // Merge and Replace need both a target cue and a programmer; if either is null the
            // cuelist stays as it is.
            auto* cue = c.getTargetCue();
            auto* p = mainProgrammer();
            if (cue == nullptr || p == nullptr)
                return;
            if (replace)
                cue->replaceWithProgrammer (p);
            else
                cue->mergeProgrammer (p);
        };
    };

    addEntry (menu, "Go", on ([] (Cuelist& c) { c.userGo(); }));
    addEntry (menu, "Load", on ([] (Cuelist& c) { c.showLoadWindow(); }));
    addEntry (menu, "Load and go", on ([] (Cuelist& c) { c.showLoadAndGoWindow(); }));
    // Decided while the menu is built: a cuelist without a current cue gets neither "Off" nor the
    // two temp merges.
    if (cuelist->getCurrentCue() != nullptr)
    {
        addEntry (menu, "Off", on ([] (Cuelist& c) { c.off(); }));
        menu.addSeparator();
        addEntry (menu, "Temp merge track", on ([mainProgrammer] (Cuelist& c) { if (auto* p = mainProgrammer()) c.tempMergeProgrammer (p, true); }));
        addEntry (menu, "Temp merge no track", on ([mainProgrammer] (Cuelist& c) { if (auto* p = mainProgrammer()) c.tempMergeProgrammer (p, false); }));
    }
    menu.addSeparator();
    addEntry (menu, "Load content", on ([mainProgrammer] (Cuelist& c) { c.loadContent (mainProgrammer()); }));
    addEntry (menu, "Load content with tracking", on ([mainProgrammer] (Cuelist& c) { c.loadContentWithTracking (mainProgrammer()); }));
    menu.addSeparator();
    addEntry (menu, "Merge", on (withTargetCue (false)));
    addEntry (menu, "Replace", on (withTargetCue (true)));
    menu.addSeparator();
    addEntry (menu, "Select as main conductor", on ([] (Cuelist& c) { c.setAsMainConductor(); }));
    return menu;
}
