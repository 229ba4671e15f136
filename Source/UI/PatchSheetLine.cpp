/*
 * Shows one fixture or patch as a row whose widgets come and go with scrolling. The row keeps only
 * weak references, so it can outlive its fixture or patch until the sheet replaces it.
 * setWidgetsShown() resolves them, makes the editors bound directly to the parameters and lays
 * them out. Menu actions carry their own weak references and change the patch list, whose events
 * then lead the sheet to new rows.
 */
#include "PatchSheetLine.h"
#include "PatchSheet.h"
#include "Definitions/Fixture/Fixture.h"
#include "Definitions/Fixture/FixturePatchManager.h"

using namespace juce;

PatchSheetLine::PatchSheetLine (Fixture* f, FixturePatch* p)
    : fixtureRef (f), patchRef (p), patchLine (p != nullptr)
{
    jassert (f != nullptr);
    // Hovering any widget of the row counts as hovering the row.
    addMouseListener (this, true);
    // Worked out once: when patches are added, removed or reordered the sheet makes new rows
    // rather than updating this flag.
    firstLine = p == nullptr || f->patchs.indexOf (p) == 0;
}

PatchSheetLine::~PatchSheetLine()
{
    removeMouseListener (this);
    deleteWidgets();
}

Fixture* PatchSheetLine::getFixture() const
{
    return dynamic_cast<Fixture*> (fixtureRef.get());
}

FixturePatch* PatchSheetLine::getPatch() const
{
    return dynamic_cast<FixturePatch*> (patchRef.get());
}

//==============================================================================
void PatchSheetLine::setWidgetsShown (bool shown)
{
    // The menu button marks the whole set, as every row with widgets has one. A row whose fixture
    // is gone returns before making it and goes on counting as empty.
    if (shown == hasWidgets())
        return;

    if (! shown)
    {
        deleteWidgets();
        return;
    }

    auto* f = getFixture();
    if (f == nullptr)
        return;

    if (firstLine)
        createFixtureWidgets (*f);
    if (auto* p = getPatch())
        createPatchWidgets (*p);

    menuButton = std::make_unique<TextButton> ("...");
    menuButton->setWantsKeyboardFocus (false);
    menuButton->onClick = [this] { showLineMenu(); };
    addAndMakeVisible (*menuButton);
    // The row usually got its bounds while it had no widgets, and setting the same size again
    // would not lay them out.
    resized();
}

void PatchSheetLine::createFixtureWidgets (Fixture& f)
{
    idUI = std::make_unique<IntParameterLabelUI> (Array<Parameter*> { f.id });
    idUI->showLabel = false;
    // The ID is changed in the fixture's own editor: here it only shows.
    idUI->valueLabel.setEditable (false, false, false);
    idUI->setInterceptsMouseClicks (false, false);

    nameUI = std::make_unique<StringParameterUI> (Array<Parameter*> { f.userName });
    nameUI->showLabel = false;
    typeUI.reset (f.devTypeParam->createTargetUI());
    typeUI->showLabel = false;

    for (Component* c : { (Component*) idUI.get(), (Component*) nameUI.get(), (Component*) typeUI.get() })
        addAndMakeVisible (c);
}

void PatchSheetLine::createPatchWidgets (FixturePatch& p)
{
    interfaceUI.reset (p.targetInterface->createTargetUI());
    interfaceUI->showLabel = false;
    addressUI = std::make_unique<IntParameterLabelUI> (Array<Parameter*> { p.address });
    addressUI->showLabel = false;
    enabledUI = std::make_unique<BoolButtonToggleUI> (p.enabled);
    enabledUI->showLabel = false;

    for (Component* c : { (Component*) interfaceUI.get(), (Component*) addressUI.get(), (Component*) enabledUI.get() })
        addAndMakeVisible (c);
}

// Also run by the destructor. Resetting the menu button makes hasWidgets() false, so the row can
// be filled again later.
void PatchSheetLine::deleteWidgets()
{
    // The hovered flag belongs to the row, not to its widgets.
    idUI.reset();
    nameUI.reset();
    typeUI.reset();
    interfaceUI.reset();
    addressUI.reset();
    enabledUI.reset();
    menuButton.reset();
}

//==============================================================================
PopupMenu PatchSheetLine::buildLineMenu()
{
    // The actions copy these references instead of capturing the row: the menu is asynchronous,
    // and a rebuild may delete the row while it is open. An action whose target is gone does
    // nothing.
    auto fixture = fixtureRef;
    auto patch = patchRef;
    auto inspect = [] (WeakReference<Inspectable> ref)
    {
        return [ref]
        {
            if (auto* i = ref.get())
                i->select (false, true);
        };
    };

    PopupMenu menu;
    menu.addItem ("Inspect fixture", inspect (fixture));
    // Depends on how the row was made, not on whether the patch still exists.
    if (patchLine)
        menu.addItem ("Inspect patch", inspect (patch));
    menu.addSeparator();
    menu.addItem ("Add Patch", [fixture]
    {
        if (auto* f = dynamic_cast<Fixture*> (fixture.get()))
            f->patchs.addItem (nullptr, var(), true, true);
    });
    if (patchLine)
        menu.addItem ("Delete patch", [patch]
        {
            // Its list removes it as one undo step.
            if (auto* p = dynamic_cast<FixturePatch*> (patch.get()))
                if (auto* list = dynamic_cast<FixturePatchManager*> (p->parentContainer.get()))
                    list->requestRemoveItem (p);
        });
    return menu;
}

void PatchSheetLine::showLineMenu()
{
    buildLineMenu().showMenuAsync (PopupMenu::Options(), [] (int) {});
}

Colour PatchSheetLine::hoverColour()
{
    return Colour::greyLevel (32.0f / 255.0f).brighter (0.4f);
}

//==============================================================================
void PatchSheetLine::mouseEnter (const MouseEvent&)
{
    hovered = true;
    repaint();
}

void PatchSheetLine::mouseExit (const MouseEvent&)
{
    // Going from one widget of the row to another sends this exit first and the enter after it, so
    // the row ends up hovered.
    hovered = false;
    repaint();
}

void PatchSheetLine::paint (Graphics& g)
{
    if (hovered)
        g.fillAll (hoverColour());
}

// Columns are tenths of the width, as in the sheet's headers. With w = 1000 the address takes 700
// to 880, the toggle 881 to 899 and the menu button starts at 900: the toggle sits in the 20
// pixels cut from the address column.
void PatchSheetLine::resized()
{
    const int w = getWidth();
    const int b = w / 10;
    // Skips widgets the row lacks: a later patch row has no ID, name or type, and a row out of
    // view has none at all.
    auto place = [] (Component* c, int x, int y, int width, int height)
    {
        if (c != nullptr)
            c->setBounds (x, y, width, height);
    };

    place (idUI.get(), 0, 0, b, 20);
    place (nameUI.get(), b, 0, 2 * b, 20);
    place (typeUI.get(), 3 * b, 0, 2 * b, 20);
    place (interfaceUI.get(), 5 * b, 0, 2 * b, 20);
    place (addressUI.get(), 7 * b, 0, 2 * b - 20, 20);
    place (enabledUI.get(), 9 * b - 19, 1, 18, 18);
    place (menuButton.get(), w - b, 0, b, 20);
}
