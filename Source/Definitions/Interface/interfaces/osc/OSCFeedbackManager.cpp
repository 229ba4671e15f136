#include "OSCFeedbackManager.h"

using namespace juce;

OSCFeedbackManager::OSCFeedbackManager()
    : BaseManager<OSCFeedback> ("Feedbacks")
{
    itemTypeName = "OSCFeedback";
}

OSCFeedbackManager::~OSCFeedbackManager()
{
    // Reports must find nothing while the items go.
    lookup.rebuild ({});
    clear();
}

void OSCFeedbackManager::processFeedback (const String& key, const var& value, const String& origin)
{
    lookup.dispatch (key, value, origin);
}

void OSCFeedbackManager::rebuildLookupTable()
{
    lookup.rebuild (getItemsArray());
}

void OSCFeedbackManager::afterLoad()
{
    BaseManager<OSCFeedback>::afterLoad();
    rebuildLookupTable();
}

// A new feedback answers at once, as an operator expects of an item just added.
void OSCFeedbackManager::onItemAdded (OSCFeedback*, var)                  { rebuildLookupTable(); }
void OSCFeedbackManager::onItemsAdded (Array<OSCFeedback*>, var)          { rebuildLookupTable(); }
void OSCFeedbackManager::onItemRemoved (OSCFeedback* item)                { lookup.remove (item); }

void OSCFeedbackManager::onDescendantControllableChanged (ControllableContainer*, Controllable*)
{
    if (! isCurrentlyLoadingData)
        rebuildLookupTable();
}
