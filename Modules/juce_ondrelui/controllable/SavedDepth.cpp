/*
 * Measures how deep an edit would nest the saved project and refuses one that goes past what
 * SafeJSON can read. Levels are counted by climbing from a container to the main engine, and the
 * child and load checks pass such a level on to one shared comparison. A level of 0 means the
 * place is unknown and travels through these steps as such. The search for the deepest place goes
 * the other way, down the tree, with the same step sizes.
 */
namespace juce
{

int SavedDepth::levelOf (const ControllableContainer& container)
{
    auto* engine = Engine::mainEngine;
    if (engine == nullptr)
        return 0;

    int level = 1;
    // The engine itself gives 1, a container directly in it 3, and one inside that 5.
    for (auto* c = &container; c != engine;)
    {
        // Reached when the parameter that holds an automation is itself in no container: the climb
        // cannot arrive at the engine.
        if (c == nullptr)
            return 0;

        if (auto* parent = c->parentContainer.get())
        {
            level += 2;
            c = parent;
        }
        else if (auto* owner = c->getControllableSavingThis())
        {
            level += 3;
            c = owner->parentContainer.get();
        }
        else
        {
            return 0;
        }
    }
    return level;
}

int SavedDepth::levelOf (const Controllable& controllable)
{
    auto* container = controllable.parentContainer.get();
    const int level = container != nullptr ? levelOf (*container) : 0;
    // An unknown place stays 0; adding 2 to it would make it look like a real level.
    return level > 0 ? level + 2 : 0;
}

Result SavedDepth::check (int level, int contentDepth)
{
    // The content's own object already sits at level, hence the - 1: depth 3 at level 5 fills
    // levels 5 to 7, and 7 + 16 must not exceed maxDepth.
    if (level <= 0 || level + jmax (contentDepth, 1) - 1 + headroom <= SafeJSON::maxDepth)
        return Result::ok();
    return Result::fail ("it would nest the project deeper than the " + String (SafeJSON::maxDepth)
                         + " levels a project file can be opened with");
}

Result SavedDepth::checkChild (const ControllableContainer& parent, int childDepth)
{
    const int level = levelOf (parent);
    return check (level > 0 ? level + 2 : 0, childDepth);
}

String SavedDepth::placeOf (const ControllableContainer& container)
{
    const ControllableContainer* root = Engine::mainEngine;
    StringArray names;
    for (auto* c = &container; c != nullptr && c != root;)
    {
        names.insert (0, c->shortName);
        if (auto* parent = c->parentContainer.get())
        {
            c = parent;
        }
        else
        {
            if (auto* owner = c->getControllableSavingThis())
                names.insert (0, owner->getControlAddress().substring (1));
            // The owner's control address already covers everything above it, so climbing on would
            // name those parents twice.
            break;
        }
    }
    return names.isEmpty() ? String() : "/" + names.joinIntoString ("/");
}

String SavedDepth::deepestPlaceUnder (ControllableContainer& root)
{
    struct Place { ControllableContainer* container; int level; };
    // Root counts as 1 wherever it really lies, since only the differences between levels matter
    // here.
    std::vector<Place> pending { { &root, 1 } };
    Place deepest { nullptr, 0 };

    while (! pending.empty())
    {
        const auto place = pending.back();
        pending.pop_back();
        if (place.level > deepest.level)
            deepest = place;

        for (auto& child : place.container->controllableContainers)
            if (auto* c = child.get())
                pending.push_back ({ c, place.level + 2 });

        for (auto* c : place.container->controllables)
            if (auto* p = dynamic_cast<Parameter*> (c))
                if (auto* automation = p->getAutomation())
                    pending.push_back ({ automation, place.level + 3 });
    }

    return deepest.container != nullptr && deepest.container != &root ? placeOf (*deepest.container) : String();
}

namespace
{
    Result checkLoadAt (int level, const var& data)
    {
        // The limit is the room left below level, but at least 1, so a target already at or past
        // the bound still gets a valid limit.
        const auto shape = SafeJSON::shapeOf (data, jmax (1, SafeJSON::maxDepth - level));
        if (shape.holdsItself)
            return Result::fail (SavedDepth::holdsItself);
        if (shape.repeatsItsPartsTooOften())
            return Result::fail (SafeJSON::repeatsItsParts);
        // A load walks its data recursively wherever the target is: one whose
        // place is not known is taken to be at the top.
        return SavedDepth::check (jmax (level, 1), shape.depth);
    }
}

Result SavedDepth::checkLoad (const ControllableContainer& target, const var& data)
{
    return checkLoadAt (levelOf (target), data);
}

Result SavedDepth::checkLoad (const Controllable& target, const var& data)
{
    return checkLoadAt (levelOf (target), data);
}

} // namespace juce
