#include "ImportUndoStep.h"

#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/FixtureType/FixtureTypeManager.h"
#include "Definitions/Interface/InterfaceManager.h"
#include "Definitions/Fixture/FixtureManager.h"
#include "Definitions/Layout/LayoutManager.h"

#include <memory>
#include <unordered_set>
#include <vector>

using namespace juce;

namespace
{
    /** What one list held before the import; afterwards the rest is what the
        import added, and the list's own add-items action stands for it. */
    struct ImportUndoStepWatch
    {
        std::function<UndoableAction*()> makeAction;

        template <class T>
        static ImportUndoStepWatch of (BaseManager<T>& manager)
        {
            auto before = std::make_shared<std::unordered_set<const void*>>();
            for (auto* i : manager.getItemsArray())
                before->insert (i);

            WeakReference<Inspectable> ref (&manager);
            return { [ref, before]() -> UndoableAction*
            {
                auto* m = dynamic_cast<BaseManager<T>*> (ref.get());
                if (m == nullptr)
                    return nullptr;

                Array<T*> added;
                for (auto* i : m->getItemsArray())
                    if (before->count (i) == 0)
                        added.add (i);
                return added.isEmpty() ? nullptr : m->makeAddItemsAction (added);
            } };
        }
    };

    /** The import's undo step. Its first perform runs the import; after that
        it undoes and redoes the additions, the lists that others depend on
        first (families before the fixture types using them, interfaces and
        types before the fixtures patched on them). */
    class ImportUndoStepAction : public UndoableAction
    {
    public:
        ImportUndoStepAction (std::function<void()> importToRun, std::shared_ptr<bool> ranFlag)
            : import (std::move (importToRun)), ran (std::move (ranFlag)) {}

        bool perform() override
        {
            if (! *ran)
            {
                *ran = true;
                runImport();
                // What the import captured (its archive, its scene) is gone after this call.
                import = nullptr;
                return true;
            }

            for (auto* s : steps)
                s->perform();
            return true;
        }

        bool undo() override
        {
            for (int i = steps.size(); --i >= 0;)
                steps.getUnchecked (i)->undo();
            return true;
        }

    private:
        void runImport()
        {
            std::vector<ImportUndoStepWatch> watches;
            if (auto* families = ChannelFamilyManager::getInstance())
            {
                watches.push_back (ImportUndoStepWatch::of (*families));
                for (auto* f : families->getItemsArray())
                    watches.push_back (ImportUndoStepWatch::of (f->channelTypes));
            }
            watches.push_back (ImportUndoStepWatch::of (*FixtureTypeManager::getInstance()));
            watches.push_back (ImportUndoStepWatch::of (*InterfaceManager::getInstance()));
            watches.push_back (ImportUndoStepWatch::of (*FixtureManager::getInstance()));
            watches.push_back (ImportUndoStepWatch::of (*LayoutManager::getInstance()));

            import();

            for (auto& w : watches)
                if (auto* a = w.makeAction())
                    steps.add (a);
        }

        std::function<void()> import;
        std::shared_ptr<bool> ran;
        OwnedArray<UndoableAction> steps;
    };
}

void ImportUndoStep::run (const String& stepName, const std::function<void()>& import)
{
    auto ran = std::make_shared<bool> (false);
    if (auto* um = UndoMaster::getInstance())
        um->performAction (stepName, new ImportUndoStepAction (import, ran));

    // No undo master, or a project file is loading: nothing was performed.
    if (! *ran)
        import();
}
