/*
 * Creates dashboard items by three routes: by type name through the definitions, by menu choice
 * through a provider, and for a given object by its dynamic type. Menu ids are cut into blocks of
 * idsPerProvider, one block for each provider and then one for each second provider, and
 * createFromMenuChoice() decodes a choice by the same layout. The order of both lists must
 * therefore not change between showing a menu and decoding its result.
 */
namespace juce
{

LUMIVAR_IMPLEMENT_SINGLETON (DashboardItemFactory)

DashboardItem* DashboardItemTarget::makeDashboardItem()
{
    return DashboardItemFactory::makeItemFor (this);
}

DashboardItemFactory::DashboardItemFactory()
{
    auto add = [this] (const String& type, std::function<DashboardItem* (var)> create)
    {
        definitions.add (SimpleDefinition::createDef ("", type, std::move (create)));
    };

    add ("DashboardTriggerItem",         [] (var) -> DashboardItem* { return new DashboardTriggerItem(); });
    add ("DashboardParameterItem",       [] (var) -> DashboardItem* { return new DashboardParameterItem(); });
    add ("DashboardTargetParameterItem", [] (var) -> DashboardItem* { return new DashboardTargetParameterItem(); });
    add ("DashboardEnumParameterItem",   [] (var) -> DashboardItem* { return new DashboardEnumParameterItem(); });
    add ("DashboardCCItem",              [] (var) -> DashboardItem* { return new DashboardCCItem(); });
    add ("DashboardGroupItem",           [] (var) -> DashboardItem* { return new DashboardGroupItem(); });
    add ("DashboardCommentItem",         [] (var) -> DashboardItem* { return new DashboardCommentItem(); });
    add ("DashboardLinkItem",            [] (var) -> DashboardItem* { return new DashboardLinkItem(); });
    // The key is what DashboardIFrameItem::getTypeString() returns, "IFrame", and not the class
    // name.
    add ("IFrame",                       [] (var params) -> DashboardItem* { return new DashboardIFrameItem (params); });
}

DashboardItemFactory::~DashboardItemFactory()
{
    providers.clear();
    secondProviders.clear();
}

void DashboardItemFactory::buildPopupMenu (int startId)
{
    // Starting from an empty menu keeps the submenus of earlier calls from piling up.
    menu = PopupMenu();
    int id = startId;

    for (auto* p : providers)
    {
        menu.addSubMenu (p->dashboardProviderName, p->getDashboardCreationMenu (id));
        // A block is reserved whether or not the provider fills it. A provider that used more than
        // idsPerProvider ids would run into the next one's block.
        id += idsPerProvider;
    }

    menu.addSeparator();

    for (auto* p : secondProviders)
    {
        menu.addSubMenu (p->dashboardProviderName, p->getDashboardCreationMenu (id));
        id += idsPerProvider;
    }
}

PopupMenu DashboardItemFactory::getMenu (int startId)
{
    buildPopupMenu (startId);
    return menu;
}

DashboardItem* DashboardItemFactory::createFromMenuChoice (int result)
{
    if (result < 0)
        return nullptr;

    // The result is taken to count from a start id of 0, so a caller that gave getMenu() another
    // start has to subtract it first. Were idsPerProvider 1000, with two providers, a result of
    // 2005 would give k = 2: the first of secondProviders, which receives 5. A k beyond both lists
    // gives null.
    const int k = result / idsPerProvider;
    DashboardItemProvider* provider = nullptr;
    if (k < providers.size())
        provider = providers.getUnchecked (k);
    else if (k - providers.size() < secondProviders.size())
        provider = secondProviders.getUnchecked (k - providers.size());

    return provider != nullptr ? provider->createDashboardItem (result - k * idsPerProvider) : nullptr;
}

void DashboardItemFactory::showMenuAndCreate (std::function<void (DashboardItem*)> returnFunc)
{
    buildPopupMenu (0);
    menu.showMenuAsync (PopupMenu::Options(), [returnFunc] (int result)
    {
        // The factory may be gone by then (the dashboards with it).
        auto* f = DashboardItemFactory::getInstanceWithoutCreating();
        // JUCE reports 0 for a dismissed menu. As the ids start at 0 here, the very first id of
        // the first provider cannot be told from a dismissal and creates nothing.
        std::unique_ptr<DashboardItem> item (f != nullptr && result != 0 ? f->createFromMenuChoice (result) : nullptr);
        // Ownership passes to the callback; with no callback the new item is deleted here.
        if (item != nullptr && returnFunc)
            returnFunc (item.release());
    });
}

DashboardItem* DashboardItemFactory::makeItemFor (DashboardItemTarget* t)
{
    // The order of the tests matters: enum and target parameters are parameters too, so the
    // general Parameter test has to come after them, and the Controllable test after that. A null
    // target fails every cast and gives null.
    if (auto* trigger = dynamic_cast<Trigger*> (t))
        return new DashboardTriggerItem (trigger);
    if (auto* e = dynamic_cast<EnumParameter*> (t))
        return new DashboardEnumParameterItem (e);
    if (auto* tp = dynamic_cast<TargetParameter*> (t))
        return new DashboardTargetParameterItem (tp);
    if (auto* p = dynamic_cast<Parameter*> (t))
        return new DashboardParameterItem (p);
    if (auto* c = dynamic_cast<Controllable*> (t))
        return new DashboardControllableItem (c);
    if (auto* cc = dynamic_cast<ControllableContainer*> (t))
        return new DashboardCCItem (cc);
    return nullptr;
}

} // namespace juce
