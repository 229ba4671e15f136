namespace juce
{

int SavedDepth::levelOf (const ControllableContainer& container)
{
    auto* engine = Engine::mainEngine;
    if (engine == nullptr)
        return 0;

    int level = 1;
    for (auto* c = &container; c != engine; c = c->parentContainer.get())
    {
        if (c == nullptr)
            return 0;
        level += 2;
    }
    return level;
}

Result SavedDepth::check (int level, int contentDepth)
{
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

Result SavedDepth::checkLoad (const ControllableContainer& target, const var& data)
{
    const int level = levelOf (target);
    return check (level, SafeJSON::depthOf (data, jmax (1, SafeJSON::maxDepth - level)));
}

} // namespace juce
