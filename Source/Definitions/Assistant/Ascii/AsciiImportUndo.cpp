/*
 * Runs the import once, then reverts or replays its outcome from JSON snapshots. The first perform
 * lets the import fill the lists of created, touched and set entries. Undo walks those lists
 * backwards and stores each state just before it takes it away, and a later perform puts the
 * stored states back, so redo depends on an undo having run.
 */
#include "AsciiImportUndo.h"

using namespace juce;

AsciiImportUndo::AsciiImportUndo (std::function<void (AsciiImportUndo&)> run)
    : runImport (std::move (run))
{
}

bool AsciiImportUndo::perform()
{
    if (! ran)
    {
        ran = true;
        if (runImport)
            runImport (*this);
        runImport = nullptr;
        return true;
    }

    // Created items come back first, so that the touched objects loaded next can find them by what
    // they name. An entry whose item was already gone at undo holds no data and is skipped.
    for (auto& c : created)
        if (auto* manager = c.manager.get(); manager != nullptr && c.item.get() == nullptr && c.data.isObject())
            c.item = c.add (manager, c.data);

    for (auto& t : touched)
        if (auto* o = t.object.get())
            o->loadJSONData (t.after);

    for (auto& v : settings)
        if (auto* p = dynamic_cast<Parameter*> (v.parameter.get()))
            p->setValue (v.after);
    return true;
}

bool AsciiImportUndo::undo()
{
    for (int i = settings.size(); --i >= 0;)
    {
        auto& v = settings.getReference (i);
        if (auto* p = dynamic_cast<Parameter*> (v.parameter.get()))
        {
            v.after = p->getValue();
            p->setValue (v.before);
        }
    }

    for (int i = touched.size(); --i >= 0;)
    {
        auto& t = touched.getReference (i);
        if (auto* o = t.object.get())
        {
            t.after = o->getJSONData (true);
            o->loadJSONData (t.before);
        }
    }

    for (int i = created.size(); --i >= 0;)
    {
        auto& c = created.getReference (i);
        auto* item = c.item.get();
        auto* manager = c.manager.get();
        if (item != nullptr && manager != nullptr)
        {
            c.data = item->getJSONData (true);
            c.remove (manager, item);
        }
    }
    return true;
}

// Items reported through wasCreated are in known too, so they get no snapshot here.
void AsciiImportUndo::aboutToChange (ControllableContainer* c)
{
    // Only asked while the import runs, when no object it knows has gone.
    if (c == nullptr || ! known.insert (c).second)
        return;

    Touched t;
    t.object = c;
    t.before = c->getJSONData (true);
    touched.add (std::move (t));
}

void AsciiImportUndo::aboutToSet (Parameter* p)
{
    if (p == nullptr)
        return;
    for (auto& v : settings)
        if (v.parameter.get() == p)
            return;

    SetValue v;
    v.parameter = p;
    v.before = p->getValue();
    settings.add (std::move (v));
}
