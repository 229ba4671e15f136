namespace juce
{

namespace
{
    KeyPressMappingSet* mappingSetOverride = nullptr;
}

KeyMappingsContainer::KeyMappingsContainer()
    : ControllableContainer ("Key Mappings")
{
    editorIsCollapsed = true;
}

KeyMappingsContainer::~KeyMappingsContainer() = default;

void KeyMappingsContainer::useMappingSet (KeyPressMappingSet* set)
{
    mappingSetOverride = set;
}

KeyPressMappingSet* KeyMappingsContainer::getMappingSet()
{
    if (mappingSetOverride != nullptr)
        return mappingSetOverride;

    if (auto* app = OndrelApplication::getOndrelApp())
        return app->commandManager.getKeyMappings();

    return nullptr;
}

String KeyMappingsContainer::createMappingsText (KeyPressMappingSet& set)
{
    auto xml = set.createXml (true);
    if (xml == nullptr)
        return {};

    return xml->toString();   // declaration, 60-column wrapping, CRLF
}

var KeyMappingsContainer::getJSONData (bool includeNonOverriden)
{
    var data = ControllableContainer::getJSONData (includeNonOverriden);
    if (data.getDynamicObject() == nullptr)
        data = var (new DynamicObject());

    if (auto* set = getMappingSet())
        data.getDynamicObject()->setProperty ("keyMappings", createMappingsText (*set));
    else if (auto* gs = GlobalSettings::getInstanceWithoutCreating())
        data.getDynamicObject()->setProperty ("keyMappings", gs->keyMappingsXml);   // kept as loaded

    return data;
}

void KeyMappingsContainer::loadJSONDataInternal (var data)
{
    if (auto* gs = GlobalSettings::getInstanceWithoutCreating())
        gs->keyMappingsXml = data.getProperty ("keyMappings", "").toString();
}

InspectableEditor* KeyMappingsContainer::createEditor (bool isRoot, Array<Inspectable*>)
{
    return new KeyMappingsContainerEditor (this, isRoot);
}

} // namespace juce
