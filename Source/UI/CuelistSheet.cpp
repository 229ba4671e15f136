/*
 * Shows the conductor's cuelist as rows of cues and keeps them in step with it. followConductor
 * looks the cuelist up, showCuelist moves the change listener over to it, and rebuildLines makes
 * the rows anew. Later changes reach rebuildLines through the cuelist's change message or, when a
 * cue is destroyed, through forgetCue and an async update. Rows wait until the sheet has a size,
 * so resized may start the rebuild itself. Selection and current cue are marked on the existing
 * rows without a rebuild.
 */
#include "CuelistSheet.h"
#include "ConductorCuelist.h"
#include "LVEngine.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (CuelistSheet)

CuelistSheet::CuelistSheet()
{
    for (auto* b : { &editLabelButton, &inspectButton })
    {
        b->setWantsKeyboardFocus (false);
        addAndMakeVisible (b);
    }
    inspectButton.onClick = [this] { showInspectMenu(); };
    // Enabled once the label-and-time window exists to open.
    editLabelButton.setEnabled (UserInputManager::labelWindowOpener != nullptr);
    editLabelButton.onClick = []
    {
        if (UserInputManager::labelWindowOpener != nullptr)
            UserInputManager::labelWindowOpener();
    };

    // resized finds these labels by position: 0 to 2 are ID, Name and RT, 3 to 8 the timings. A
    // change of order here needs the same change there.
    for (auto* text : { "ID", "Name", "RT", "D up", "D Down", "D LTP", "F Up", "F Down", "F LTP" })
    {
        auto* l = headerLabels.add (new Label (String(), text));
        const bool centred = String (text) != "ID" && String (text) != "Name";
        if (centred)
            l->setJustificationType (Justification::centred);
        addAndMakeVisible (l);
    }

    selectAllButton.setWantsKeyboardFocus (false);
    selectAllButton.onClick = [this]
    {
        auto* e = LVEngine::getConsoleEngine();
        if (e == nullptr)
            return;
        // The click has already flipped the switch, so its state tells what to do now.
        if (selectAllButton.getToggleState())
            e->selectCuelistCues (getCuelist());
        else
            e->clearCueSelection();
    };
    addAndMakeVisible (selectAllButton);

    // content is a member of the sheet, so the viewport must not delete it (false).
    viewport.setViewedComponent (&content, false);
    addAndMakeVisible (viewport);
}

CuelistSheet::~CuelistSheet()
{
    cancelPendingUpdate();
    if (auto* c = getCuelist())
        c->removeChangeListener (this);
    clearLines();
    conductorIdWidget.reset();
}

void CuelistSheet::setEngine (LVEngine* e)
{
    engine = e;
    // The old stepper goes before the new one is made; a null engine leaves none.
    conductorIdWidget.reset();
    if (engine != nullptr && engine->conductorId != nullptr)
    {
        auto* w = engine->conductorId->createWidget();
        if (auto* ui = dynamic_cast<ControllableUI*> (w))
            ui->showLabel = false;
        conductorIdWidget.reset (w);
        addAndMakeVisible (w);
    }
    resized();
}

Cuelist* CuelistSheet::getCuelist() const
{
    return dynamic_cast<Cuelist*> (cuelistRef.get());
}

// The rows call this with the same width as the header, which keeps the columns in line. A width
// of 420 gives 40; 600 would give 57 and is held at 45.
int CuelistSheet::columnUnit (int width)
{
    return jmin (45, (int) (width / 10.5));
}

float CuelistSheet::fontSize()
{
    auto* e = LVEngine::getConsoleEngine();
    return e != nullptr && e->cuelistSheetFontSize != nullptr ? (float) e->cuelistSheetFontSize->intValue() : 14.0f;
}

//==============================================================================
void CuelistSheet::followConductor()
{
    // Lays out even when the cuelist stays the same, so a changed font size takes effect here.
    resized();
    Cuelist* found = ConductorCuelist::find (engine);
    // Both tests are needed. Once the shown cuelist is destroyed, getCuelist() is null while
    // listenedCuelist still holds the old address; if nothing is found either, only the second
    // test clears the rows. A new cuelist at that same address is caught by the first.
    // listenedCuelist is only compared, never dereferenced.
    if (found != getCuelist() || found != listenedCuelist)
        showCuelist (found);
}

void CuelistSheet::showCuelist (Cuelist* c)
{
    // Reached through the weak reference, so a cuelist that is already destroyed is not touched.
    if (auto* old = getCuelist())
        old->removeChangeListener (this);
    cuelistRef = c != nullptr ? c->getWeakSelf() : WeakReference<ControllableContainer>();
    listenedCuelist = c;
    clearLines();
    if (c != nullptr)
    {
        c->addChangeListener (this);
        rebuildLines();
    }
    else
    {
        resized();
    }
}

void CuelistSheet::clearLines()
{
    for (auto* l : lines)
        content.removeChildComponent (l);
    lines.clear();
}

void CuelistSheet::rebuildLines()
{
    // This rebuild covers the one that may be queued.
    cancelPendingUpdate();
    clearLines();
    rowsWaitForASize = getBounds().isEmpty();
    if (rowsWaitForASize)
        return;

    auto* c = getCuelist();
    // A cuelist in its destructor is emptying its list.
    if (c != nullptr && ! c->isDeleting)
    {
        auto& items = c->cues.items;
        for (int i = 0;; ++i)
        {
            Cue* cue = nullptr;
            {
                // The lock is held for reading one entry, not while its row is made. The size is
                // read again on each pass, so a list that shrinks meanwhile just ends the loop.
                const ScopedLock sl (items.getLock());
                if (i >= items.size())
                    break;
                cue = items[i];
            }
            auto* line = lines.add (new CuelistSheetLine (cue, this));
            content.addAndMakeVisible (line);
            line->updateContent();
        }
    }
    // Layout comes first because updateCurrentCue scrolls by the rows' positions. rowsWaitForASize
    // is false here, so resized does not call back into this method.
    resized();
    updateSelection();
    updateCurrentCue();
}

void CuelistSheet::changeListenerCallback (ChangeBroadcaster* source)
{
    if (auto* c = getCuelist(); c != nullptr && source == c)
        rebuildLines();
}

void CuelistSheet::updateSelection()
{
    auto* e = LVEngine::getConsoleEngine();
    for (auto* l : lines)
        l->setSelected (e != nullptr && l->getCue() != nullptr && e->selectedCues.contains (l->getCue()));
}

void CuelistSheet::updateCurrentCue()
{
    auto* c = getCuelist();
    if (c == nullptr)
        return;
    auto* current = c->getCurrentCue();
    for (auto* l : lines)
    {
        // A row that has forgotten its cue holds null; without the null test it would count as
        // current whenever there is no current cue.
        const bool isCurrent = current != nullptr && l->getCue() == current;
        if (isCurrent != l->isCurrent)
        {
            l->isCurrent = isCurrent;
            l->repaint();
        }
        // Puts the row's top at half the view's height: a row at 1000 in a view 400 high gives
        // position 800. The viewport limits this near the ends of the list.
        if (isCurrent)
            viewport.setViewPosition (0, l->getY() - viewport.getHeight() / 2);
    }
}

void CuelistSheet::forgetCue (Cue* cue)
{
    bool shown = false;
    // The rows drop the pointer at once, since the rebuild that replaces them comes only later.
    for (auto* l : lines)
        if (l->getCue() == cue)
        {
            l->forgetCue();
            shown = true;
        }
    // Once for a whole clear or cuelist removal, not once per cue.
    if (shown)
        triggerAsyncUpdate();
}

void CuelistSheet::inspectCue (int offset)
{
    ConductorCuelist::inspectCue (engine, offset);
}

//==============================================================================
PopupMenu CuelistSheet::buildInspectMenu()
{
    // The menu is asynchronous and the sheet may be gone when an entry is chosen. The cuelist is
    // also looked up at that time, so an entry acts on the one shown then.
    SafePointer<CuelistSheet> self (this);
    auto withCuelist = [self] (std::function<void (Cuelist&)> f)
    {
        return [self, f]
        {
            if (self != nullptr)
                if (auto* c = self->getCuelist())
                    f (*c);
        };
    };
    auto inspect = [self] (int offset)
    {
        return [self, offset]
        {
            if (self != nullptr)
                self->inspectCue (offset);
        };
    };

    PopupMenu menu;
    menu.addItem ("Current cue", inspect (0));
    menu.addSeparator();
    menu.addItem ("Previous cue", inspect (-1));
    menu.addItem ("Next cue", inspect (1));
    menu.addSeparator();
    menu.addItem ("Cuelist", withCuelist ([] (Cuelist& c) { c.select (false, true); }));
    menu.addSeparator();
    menu.addItem ("Export Cuelist as HTML", withCuelist ([] (Cuelist& c) { c.exportConductorAsHTML(); }));
    return menu;
}

void CuelistSheet::showInspectMenu()
{
    buildInspectMenu().showMenuAsync (PopupMenu::Options(), [] (int) {});
}

//==============================================================================
void CuelistSheet::resized()
{
    if (rowsWaitForASize && ! getBounds().isEmpty())
    {
        rebuildLines();   // lays the rows out again itself
        return;
    }

    editLabelButton.setEnabled (UserInputManager::labelWindowOpener != nullptr);

    const int W = getWidth(), H = getHeight();
    const int R = columnUnit (W);
    const float S = fontSize();
    const int U = (int) (2 * S);
    auto at = [R] (double units) { return (int) (units * R); };

    if (conductorIdWidget != nullptr)
        conductorIdWidget->setBounds (2 * W / 5, 0, W / 5, 20);
    editLabelButton.setBounds (3 * W / 5, 0, W / 5, 20);
    inspectButton.setBounds (4 * W / 5, 0, W / 5, 20);

    selectAllButton.setBounds (0, 20, at (0.5), U);
    // "ID", "Name", "RT", then the six timings.
    headerLabels[0]->setBounds (at (0.5), 20, R, U);
    headerLabels[1]->setBounds (at (1.5), 20, (int) (W - 8.5 * R), U);
    headerLabels[2]->setBounds ((int) (W - 1.5 * R), 20, R / 2, U);
    // With W = 420 and R = 40 the timings start at 120, 160 and so on to 320, and RT follows at
    // 360.
    for (int i = 0; i < 6; ++i)
        headerLabels[3 + i]->setBounds ((int) (W - (7.5 - i) * R), 20, R, U);
    viewport.setBounds (0, U + 20, W, H - U - 20);

    const Font font (S);
    for (auto* l : headerLabels)
        if (l->getFont() != font)
            l->setFont (font);

    int y = 0;
    for (auto* l : lines)
    {
        // The row works out its height from width, font size and chapter in resized. That is
        // called outright because setSize does nothing when the size is unchanged, though font or
        // chapter may have changed. Only then is the height valid for setBounds and for the next
        // row's y.
        l->setSize (W, l->getHeight());
        l->resized();
        l->setBounds (0, y, W, l->getRowHeight());
        y += l->getRowHeight();
    }
    content.setBounds (0, 0, W - 10, y);
}
