#pragma once

namespace juce
{

/** Creates the items of one type by kind: from a menu choice, a type name
    read from saved data, or a "menuPath/type" text. Menus are built per start
    ID and kept, so two callers numbering their entries differently each get
    the IDs they map back. */
template <class T>
class Factory
{
public:
    using Definition = BaseFactoryDefinition<T>;
    using SimpleDefinition = FactorySimpleParametricDefinition<T>;

    Factory() = default;
    virtual ~Factory()
    {
        menus.clear();
        menu = PopupMenu();
        for (int i = definitions.size(); --i >= 0;)
            definitions.remove (i, true);
    }

    /** Appended to by the owner right after construction; never shrinks. */
    OwnedArray<Definition> definitions;

    /** The menu built last. */
    PopupMenu menu;

    struct SubMenu
    {
        String name;
        PopupMenu menu;
        std::vector<SubMenu> subMenus;
    };

    //==============================================================================
    /** Rebuilds the menu for this numbering: entry i gets startId + i + 1. */
    virtual void buildPopupMenu (int startId = 0)
    {
        menu = PopupMenu();
        std::vector<SubMenu> tree;

        for (int i = 0; i < definitions.size(); ++i)
        {
            auto* d = definitions.getUnchecked (i);
            const int id = startId + i + 1;

            if (d->menuPath.isEmpty())
            {
                addEntry (menu, id, d);
                continue;
            }

            StringArray segments;
            segments.addTokens (d->menuPath, "/", "");
            // addTokens drops nothing, so "A/" gives "A" and an empty segment.

            auto* level = &tree;
            SubMenu* node = nullptr;
            for (auto& segment : segments)
            {
                node = findOrAdd (*level, segment);
                level = &node->subMenus;
            }

            addEntry (node->menu, id, d);
        }

        for (auto& node : tree)
            menu.addSubMenu (node.name, flatten (node), true);

        menus[startId] = menu;
    }

    /** The menu numbered from startId, built on first request for that numbering. */
    virtual PopupMenu getMenu (int startId = 0)
    {
        auto found = menus.find (startId);
        if (found != menus.end() && hasItems (found->second))
            return found->second;

        buildPopupMenu (startId);
        return menus[startId];
    }

    /** result is the 1-based position in definitions (a chosen ID minus the start ID). */
    virtual T* createFromMenuChoice (int result)
    {
        if (result < 1 || result > definitions.size())
            return nullptr;

        return create (definitions.getUnchecked (result - 1));
    }

    virtual T* create (Definition* def)
    {
        return def != nullptr ? def->create() : nullptr;
    }

    virtual T* createByType (const String& type)
    {
        if (auto* d = getDefinitionForType (type))
            return create (d);

        logUnknownType (type);
        return nullptr;
    }

    virtual T* createWithData (Definition* def, var data)
    {
        if (auto* simple = dynamic_cast<SimpleDefinition*> (def))
            return simple->createWithParams (data);

        return create (def);
    }

    virtual T* createByTypeWithData (const String& type, var data)
    {
        if (auto* d = getDefinitionForType (type))
            return createWithData (d, data);

        logUnknownType (type);
        return nullptr;
    }

    /** "menuPath/type": the part before the first "/" is the menu path. */
    virtual Definition* getDefinitionForMenuPath (const String& path)
    {
        if (! path.containsChar ('/'))
            return nullptr;

        const String wantedPath = path.upToFirstOccurrenceOf ("/", false, false);
        const String wantedType = path.fromFirstOccurrenceOf ("/", false, false);

        for (auto* d : definitions)
            if (d->menuPath == wantedPath && d->type == wantedType)
                return d;

        return nullptr;
    }

    /** With one kind no menu is shown; otherwise the menu numbered from 0 is
        shown and the chosen kind, if any, is handed to returnFunc. */
    virtual void showMenuAndCreate (std::function<void (T*)> returnFunc)
    {
        if (definitions.size() == 1)
        {
            if (auto* item = createFromMenuChoice (1))
                if (returnFunc)
                    returnFunc (item);
            return;
        }

        getMenu (0).showMenuAsync (PopupMenu::Options(), [this, returnFunc] (int result)
        {
            if (auto* item = createFromMenuChoice (result))
            {
                if (returnFunc)
                    returnFunc (item);
                else
                    delete item;
            }
        });
    }

    Definition* getDefinitionForType (const String& type) const
    {
        for (auto* d : definitions)
            if (d->type == type)
                return d;
        return nullptr;
    }

protected:
    static void logUnknownType (const String& type)
    {
        NLOGERROR ("Factory", "Type " << type << " does not exist for this manager.");
        if (auto* engine = Engine::mainEngine)
            engine->noteLoadLoss ("an item of the unknown type " + type);
    }

private:
    static void addEntry (PopupMenu& m, int id, Definition* d)
    {
        m.addItem (id, d->type, d->isEnabled, false, d->icon);
    }

    static SubMenu* findOrAdd (std::vector<SubMenu>& level, const String& name)
    {
        for (auto& node : level)
            if (node.name == name)
                return &node;

        level.push_back ({ name, {}, {} });
        return &level.back();
    }

    static PopupMenu flatten (SubMenu& node)
    {
        PopupMenu m (node.menu);
        for (auto& child : node.subMenus)
            m.addSubMenu (child.name, flatten (child), true);
        return m;
    }

    static bool hasItems (const PopupMenu& m)
    {
        for (PopupMenu::MenuItemIterator it (m); it.next();)
            if (! it.getItem().isSeparator)
                return true;
        return false;
    }

    std::map<int, PopupMenu> menus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Factory)
};

} // namespace juce
