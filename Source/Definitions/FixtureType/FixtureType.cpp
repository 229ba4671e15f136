/*
 * Builds a fixture type's parameters and child containers, loads them, and answers the buttons of
 * its editor. Clicks and value changes arrive in the two change callbacks, which start the
 * template copy, the preset exchange with the grid or the icon rebuild. Loading reads the virtual
 * channels ahead of the channels, and afterLoad then numbers the channels and links their virtual
 * masters to this type's list. The template copy ends with the same numbering and linking before
 * it redirects the copied masters.
 */
#include "FixtureType.h"
#include "FixtureTypeEngineHooks.h"
#include "FixtureTypePresetGrid.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Preset/Preset.h"
#include "Definitions/ChannelValue/SubFixture.h"

using namespace juce;

const ConsoleItemKind FixtureType::kind { "FixtureType", nullptr, nullptr, "", nullptr, nullptr };

FixtureType::FixtureType (var params)
    : ConsoleItem (params, kind, false)
{
    dataType = "FixtureType";
    saveAndLoadRecursiveData = true;
    editorIsCollapsed = true;

    layoutStrokeColor = new ColorParameter (getUniqueNameForNewMember ("Layout stroke color"), "Default stroke color in layout",
                                            Colour::fromFloatRGBA (1.0f, 165.0f / 255.0f, 0.0f, 1.0f));
    addControllable (layoutStrokeColor);

    layoutFillColor = new ColorParameter (getUniqueNameForNewMember ("Layout fill color"), "Default fill color in layout", Colours::white);
    addControllable (layoutFillColor);

    layoutIconPath = new FileParameter (getUniqueNameForNewMember ("Layout icon"), "Load a custom png do display in the layout", "");
    addControllable (layoutIconPath);

    templateId = new IntParameter ("Template ID", "Use the subfixture with this id as template", 0, 0, INT32_MAX);
    editorHelp.addControllable (templateId);
    copyUntilId = new IntParameter ("Copy until ID", "Duplicate the template until the copy has this ID", 0, 0, INT32_MAX);
    editorHelp.addControllable (copyUntilId);
    // This button and the preset buttons sit in child containers, so their clicks reach
    // onDescendantControllableChangedInternal and not onOwnParameterChangedInternal.
    copyTemplateBtn = editorHelp.addTrigger ("Copy template", "");

    presetsManager.selectItemOnAdd = false;
    presetsCC.saveAndLoadRecursiveData = true;

    addChildContainer (&chansManager);
    addChildContainer (&virtualChansManager);
    addChildContainer (&editorHelp);
    addChildContainer (&presetsCC);
    presetsCC.addChildContainer (&presetsManager);
    importPresetsBtn = presetsCC.addTrigger ("Import data from grid", "");
    exportPresetsBtn = presetsCC.addTrigger ("Export in existing grid", "");
    createPresetsBtn = presetsCC.addTrigger ("Create missing in grid", "");
}

FixtureType::~FixtureType()
{
    isBeingDestroyed = true;
}

//==============================================================================
void FixtureType::copyTemplate()
{
    const int templateSubId = templateId->intValue();
    const int lastSubId = copyUntilId->intValue();

    // Equal IDs leave nothing to copy. "Copy until ID" rests at 0, so a click without a new value
    // ends here too.
    if (lastSubId <= templateSubId)
    {
        LOG ("Copy to must be higher than template ID");
        return;
    }

    // Template ID 0 is a valid choice: it picks the items that belong to no sub-fixture.
    Array<FixtureTypeVirtualChannel*> templateVirtuals;
    for (auto* v : virtualChansManager.getItemsArray())
        if (v->subFixtureId->intValue() == templateSubId)
            templateVirtuals.add (v);

    Array<FixtureTypeChannel*> templateChannels;
    for (auto* c : chansManager.getItemsArray())
        if (c->subFixtureId->intValue() == templateSubId)
            templateChannels.add (c);

    // Both IDs may be anything up to 2147483647: the copy count is bounded
    // before anything is made.
    const int64 copies = (int64) lastSubId - (int64) templateSubId;
    // Computed in 64 bits because the product can leave the int range: 2147483647 copies of 30
    // items are about 64 billion. An ordinary case, template 1 up to ID 5 with 6 channels and 1
    // virtual channel, gives 4 copies and 28 new items.
    const int64 newItems = copies * (templateVirtuals.size() + templateChannels.size());
    if (copies > maxTemplateCopies || newItems > maxTemplateCopiedItems)
    {
        LOGERROR ("Copy until ID is too far above Template ID : " << copies << " copies of " << (templateVirtuals.size() + templateChannels.size())
                  << " items asked, at most " << maxTemplateCopies << " copies and " << maxTemplateCopiedItems << " new items at once");
        return;
    }

    const var noData;
    Array<FixtureTypeVirtualChannel*> newVirtuals;
    Array<FixtureTypeChannel*> newChannels;
    Array<std::pair<FixtureTypeChannel*, FixtureTypeVirtualChannel*>> masters;
    int copyNumber = 1;

    for (int subId = templateSubId + 1; subId <= lastSubId; ++subId)
    {
        // Made afresh for each ID, so a lookup can only find a copy of that ID. When template
        // channel C follows virtual channel V, the copy of C for ID 3 is paired with the copy of V
        // for ID 3, not with the one for ID 2.
        std::map<FixtureTypeVirtualChannel*, FixtureTypeVirtualChannel*> copyOf;

        for (auto* v : templateVirtuals)
        {
            auto* copy = new FixtureTypeVirtualChannel (noData);
            copy->loadJSONData (v->getJSONData());
            // Has to follow the load, which brings in the template's own ID.
            copy->subFixtureId->setValue (subId);
            copy->setEditorCollapsed (true);
            newVirtuals.add (copy);
            copyOf[v] = copy;
        }

        for (auto* c : templateChannels)
        {
            auto* copy = new FixtureTypeChannel (noData);
            // These channels do not come from the list's createItem, so the root is set by hand,
            // and before the load so that the saved master address is looked up among this type's
            // virtual channels.
            copy->setVirtualMasterRoot (&virtualChansManager);
            copy->loadJSONData (c->getJSONData());
            copy->subFixtureId->setValue (subId);
            copy->setEditorCollapsed (true);
            // A provisional name, different for each copy of this run; the numbering below
            // replaces it.
            copy->setNiceName ("import " + String (copyNumber++));
            newChannels.add (copy);

            // The copy follows the copy of its master made for this ID, or
            // none when the master lies outside the template.
            if (auto* master = dynamic_cast<FixtureTypeVirtualChannel*> (c->virtualMaster->getLinkedContainer()))
            {
                auto found = copyOf.find (master);
                masters.add ({ copy, found != copyOf.end() ? found->second : nullptr });
            }
        }
    }

    // The virtual channels join their list before the channels do, so the masters set in the last
    // loop point at items that are already under the root.
    virtualChansManager.addItems (newVirtuals, var(), false);

    // A numbering that runs while the flag is up returns at once; the single call below then
    // numbers the whole list. The asynchronous run that onItemsAdded schedules comes later, finds
    // numbers and names right, and changes nothing.
    chansManager.numberingSuspended = true;
    chansManager.addItems (newChannels, var(), false);
    chansManager.numberingSuspended = false;

    chansManager.numberChannels();
    linkVirtualMasters();

    // Comes last: the loaded data left each copy on the template's virtual channel, and
    // linkVirtualMasters keeps a link that is already resolved.
    for (auto& m : masters)
        m.first->virtualMaster->setTargetContainer (m.second);

    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void FixtureType::linkVirtualMasters()
{
    for (auto* c : chansManager.getItemsArray())
        linkVirtualMasters (c);
}

// Also called by the channel list for a channel just added. Repeating it does nothing to a
// parameter that is already resolved, and a null channel ends the call.
void FixtureType::linkVirtualMasters (FixtureTypeChannel* c)
{
    auto link = [this] (TargetParameter* p)
    {
        // A master chosen while the target was still rooted elsewhere keeps
        // its link; any other text is resolved again under our list.
        auto* linked = dynamic_cast<FixtureTypeVirtualChannel*> (p->getLinkedContainer());
        const String text = p->stringValue();

        // Already resolved under our list: nothing to do.
        if (p->rootContainer.get() == &virtualChansManager && (text.isEmpty() || linked != nullptr))
            return;

        // Reached when the parameter is rooted elsewhere, or when it holds an address that has not
        // been found yet. In the second case the same address gets another try, since the virtual
        // channel may have been added meanwhile.
        p->setRootContainer (&virtualChansManager, true, false);

        // The pointer wins only if that virtual channel is in this type's list. A link into
        // another type falls back to the address text, which may match a virtual channel here.
        if (linked != nullptr && virtualChansManager.containsItem (linked))
            p->setTargetContainer (linked);
        else
            p->setValue (text, false, true, true);
    };

    if (c == nullptr)
        return;

    // Kept on the channel as well: its logical channel list reads it whenever it makes a new item.
    c->virtualMasterRoot = &virtualChansManager;
    link (c->virtualMaster);
    for (auto* l : c->logicalChannelsManager.getItemsArray())
        link (l->virtualMaster);
}

//==============================================================================
void FixtureType::updateLayoutIcon()
{
    // Lowered first, so an empty path, a missing file or an unreadable image leaves it false. The
    // images of the previous icon are not cleared then, so a reader must test the flag before
    // using them.
    layoutIconReady = false;

    const File file = layoutIconPath->stringValue().isNotEmpty() ? layoutIconPath->getFile() : File();
    if (file.existsAsFile())
    {
        const Image image = ImageFileFormat::loadFrom (file);
        if (image.isValid())
        {
            layoutIcon = image;
            makeLayoutIconMasks (image, layoutIconRedMask, layoutIconGreenMask);
            layoutIconReady = true;
        }
    }

    // Called after a failure too, so that the layouts learn that the icon is gone.
    FixtureTypeEngineHooks::layoutChanged();
}

void FixtureType::makeLayoutIconMasks (const Image& source, Image& redMask, Image& greenMask)
{
    const int w = source.getWidth(), h = source.getHeight();

    Image base;
    if (w > 100 || h > 100)
    {
        // The longer side becomes 100 and the other follows in integer division: 400 by 200 gives
        // 100 by 50, and 50 by 300 gives 16 by 100. At 1000 by 5 the height comes out as 0, hence
        // the lower bound of 1 below.
        const int newW = h < w ? 100 : w * 100 / h;
        const int newH = h < w ? h * 100 / w : 100;
        base = source.rescaled (jmax (1, newW), jmax (1, newH));
    }
    else
    {
        base = source.createCopy();
    }

    // The masks carry their information in alpha, which an image loaded without transparency has
    // no room for.
    base = base.convertedToFormat (Image::ARGB);
    // Image is a reference-counted handle, so each mask needs a real copy. Plain assignment would
    // make both masks and the base share pixels, and the loop would read back what it had just
    // written.
    redMask = base.createCopy();
    greenMask = base.createCopy();

    const float level = 1.0f / 255.0f;
    for (int y = 0; y < base.getHeight(); ++y)
    {
        for (int x = 0; x < base.getWidth(); ++x)
        {
            const Colour c = base.getPixelAt (x, y);
            const float a = c.getFloatAlpha();
            // A half transparent pixel with red at 0.8 gets alpha 0.4 in the red mask; an opaque
            // pure red one gets 1 there and 0 in the green mask.
            redMask.setPixelAt (x, y, Colour::fromFloatRGBA (level, level, level, jlimit (0.0f, 1.0f, c.getFloatRed() * a)));
            greenMask.setPixelAt (x, y, Colour::fromFloatRGBA (level, level, level, jlimit (0.0f, 1.0f, c.getFloatGreen() * a)));
        }
    }
}

//==============================================================================
void FixtureType::loadJSONData (var data, bool createIfMissing)
{
    // The channels' virtual masters name virtual channels: those come first,
    // so that the masters resolve as the channels load.
    const var virtualData = data["containers"]["virtualChannels"];
    if (auto* d = data.getDynamicObject(); d != nullptr && virtualData.isObject())
    {
        virtualChansManager.loadJSONData (virtualData, createIfMissing);

        // A var shares its DynamicObject with the caller, so the virtual channels are left out of
        // a new object instead of being removed from the given one. Without this the base class
        // would load them a second time.
        auto* containers = new DynamicObject();
        for (auto& p : data["containers"].getDynamicObject()->getProperties())
            if (p.name.toString() != "virtualChannels")
                containers->setProperty (p.name, p.value);

        auto* rest = new DynamicObject();
        for (auto& p : d->getProperties())
            rest->setProperty (p.name, p.value);
        // Replaces the full containers entry that the loop above has just copied, so it must come
        // after that loop.
        rest->setProperty ("containers", var (containers));
        data = var (rest);
    }

    BaseItem::loadJSONData (data, createIfMissing);
}

void FixtureType::afterLoad()
{
    // Numbered as the list stands before any fixture of the type is patched.
    chansManager.numberDMXChannels();
    // The channel list does not link new channels while a project loads; this call makes up for it
    // once both lists are filled.
    linkVirtualMasters();
}

void FixtureType::onOwnParameterChangedInternal (Parameter* p)
{
    // updateLayoutIcon reports the layout change itself, so only the two colours need the hook
    // here.
    if (p == layoutIconPath)
        updateLayoutIcon();
    else if (p == layoutStrokeColor || p == layoutFillColor)
        FixtureTypeEngineHooks::layoutChanged();
}

void FixtureType::onDescendantControllableChangedInternal (ControllableContainer*, Controllable* c)
{
    if (c == copyTemplateBtn)
    {
        copyTemplate();
        // Reset after a refused copy as well. As 0 is never above a template ID, another click
        // does nothing until a new ID is entered.
        copyUntilId->setValue (0);
    }
    else if (c == importPresetsBtn)
    {
        FixtureTypePresetGrid::runOnMessageThread (this, [this] { importPresetsFromGrid(); });
    }
    else if (c == exportPresetsBtn || c == createPresetsBtn)
    {
        const bool create = c == createPresetsBtn;
        FixtureTypePresetGrid::runOnMessageThread (this, [this, create] { exportPresetsToGrid (create); });
    }
}

//==============================================================================
void FixtureType::importPresetsFromGrid()
{
    auto* reference = FixtureTypePresetGrid::getReferenceFixture (this);
    if (reference == nullptr)
        return;

    const auto subFixtures = FixtureTypePresetGrid::getSubFixturesInOrder (reference);

    for (auto* preset : FixtureTypePresetGrid::getConsolePresets())
    {
        preset->computeValues();

        // A value counts only if one of the reference fixture's sub-fixtures has a channel for its
        // key. Presets made for other kinds of fixture are skipped, so they add no empty type
        // preset.
        bool holdsValue = false;
        for (auto* sf : subFixtures)
        {
            const auto values = preset->getSubFixtureValues (sf);
            for (auto& entry : *values)
                holdsValue = holdsValue || sf->getChannel (entry.first) != nullptr;
            if (holdsValue)
                break;
        }

        if (! holdsValue)
            continue;

        // Console and type presets are matched by name alone; among type presets of equal name the
        // first in the list is used.
        const String name = preset->userName->stringValue();
        FixtureTypePreset* own = nullptr;
        for (auto* p : presetsManager.getItemsArray())
        {
            if (p->niceName == name)
            {
                own = p;
                break;
            }
        }

        if (own == nullptr)
        {
            own = presetsManager.addItem();
            if (own == nullptr)
                continue;
            own->setNiceName (name);
        }

        own->importFromGrid();
    }
}

// The list lock is held only while one pointer is fetched, so exportToGrid runs without it. The
// index is looked up anew each round, and one past the end gives null, which ends the loop.
void FixtureType::exportPresetsToGrid (bool createIfMissing)
{
    for (int i = 0;; ++i)
    {
        FixtureTypePreset* p = nullptr;
        {
            const ScopedLock sl (presetsManager.items.getLock());
            p = presetsManager.items[i];
        }

        if (p == nullptr)
            break;

        p->exportToGrid (createIfMissing);
    }
}
