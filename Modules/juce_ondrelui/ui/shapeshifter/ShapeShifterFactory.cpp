/*
 * Keeps the panel definitions in the order they were added and makes contents from them by name.
 */
namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (ShapeShifterFactory)

ShapeShifterFactory::ShapeShifterFactory() = default;
ShapeShifterFactory::~ShapeShifterFactory() = default;

void ShapeShifterFactory::addDefinition (const String& name, ShapeShifterDefinition::CreatorFunc creator)
{
    defs.add (new ShapeShifterDefinition (name, std::move (creator)));
}

ShapeShifterDefinition* ShapeShifterFactory::getDefinitionForName (const String& name)
{
    const String current = aliases.containsKey (name) ? aliases[name] : name;
    for (auto* d : defs)
        if (d->contentName == current)
            return d;
    return nullptr;
}

ShapeShifterContent* ShapeShifterFactory::createContentForName (const String& name)
{
    auto* d = getDefinitionForName (name);
    // The creator gets the definition's own name, so a content asked for by an old alias carries
    // the current name.
    return d != nullptr && d->createFunc ? d->createFunc (d->contentName) : nullptr;
}

} // namespace juce
