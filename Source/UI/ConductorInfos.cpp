/*
 * Shows the cuelist that the engine's conductor ID names: its current cue, its next cue with
 * timings, the commands of both and a crossfade bar. updateContent empties the panel and fills it
 * again, then calls resized because the layout depends on the texts; followConductor rebuilds the
 * bar when another cuelist takes over. The shown cues and the bar's cuelist are held by weak
 * reference, since they can be deleted while the panel is open. A label being edited keeps its
 * text through a refresh, and the edit goes to the cue that was shown when it began.
 */
#include "ConductorInfos.h"
#include "ConductorCuelist.h"
#include "CuelistSheetLine.h"
#include "LVEngine.h"
#include "Brain.h"
#include "UserInputManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include "Definitions/Command/Command.h"
#include <cmath>
#include <utility>

using namespace juce;

LUMIVAR_IMPLEMENT_SINGLETON (ConductorInfos)

namespace
{
    const Colour conductorInfosBarBackground (Colour::fromFloatRGBA (32 / 255.0f, 32 / 255.0f, 32 / 255.0f, 1.0f));
    const Colour conductorInfosBarFill (Colour::fromFloatRGBA (96 / 255.0f, 96 / 255.0f, 96 / 255.0f, 1.0f));
    // Indexed by mode, so the order must match textMode and commandsMode as resized tests them,
    // and the count must match the modulo in nextMode.
    const char* const conductorInfosModeNames[] = { "Text", "Commands", "Both" };

    /** A full-width drag moves a timing by 1e-9 s: the framework's factor is per range, not per unit. */
    float conductorInfosDragFactor (Parameter& p)
    {
        // With a range of 0 to 10 the factor is 1e-10, which times the span gives 1e-9 s. The
        // floor of 1 avoids a division by zero when both limits are equal.
        const double span = (double) p.maximumValue - (double) p.minimumValue;
        return (float) (1e-9 / jmax (1.0, span));
    }
}

ConductorInfos::ConductorInfos()
{
    addAndMakeVisible (modeButton);
    for (auto* l : { &currentCueName, &currentCueId, &currentCueText, &nextCueGoText, &nextCueName, &currentCommands, &nextCommands })
        addAndMakeVisible (l);
    for (auto* b : { &inspectButton, &mergeButton, &loadContentButton, &loadContentTrackButton })
        addAndMakeVisible (b);
    for (auto* b : { &modeButton, &inspectButton, &mergeButton, &loadContentButton, &loadContentTrackButton })
        b->setWantsKeyboardFocus (false);

    for (auto* l : { &currentCueName, &currentCueId, &currentCueText, &nextCueGoText, &nextCueName })
        l->addListener (this);

    engine = LVEngine::getConsoleEngine();
    if (engine != nullptr && engine->conductorId != nullptr)
    {
        auto* w = engine->conductorId->createWidget();
        if (auto* ui = dynamic_cast<ControllableUI*> (w))
            ui->showLabel = false;
        conductorIdWidget.reset (w);
        if (w != nullptr)
            addAndMakeVisible (w);
    }

    modeButton.onClick = [this] { nextMode(); };
    inspectButton.onClick = [this] { showInspectMenu(); };
    mergeButton.onClick = [this] { showMergeMenu(); };
    loadContentButton.onClick = [] { UserInputManager::getInstance()->loadConductorCueInProgrammer (false); };
    loadContentTrackButton.onClick = [] { UserInputManager::getInstance()->loadConductorCueInProgrammer (true); };

    // Added hidden; updateContent shows them once there is a next cue to time.
    for (auto* l : { &upHeader, &downHeader, &ltpHeader, &fadeHeader, &delayHeader })
        addChildComponent (l);

    modeButton.setButtonText (conductorInfosModeNames[0]);
    loadContentButton.setButtonText ("Load content");
    loadContentTrackButton.setButtonText ("Load content track");
    inspectButton.setButtonText ("Inspect");
    mergeButton.setButtonText ("Merge");
    upHeader.setText ("up", dontSendNotification);
    downHeader.setText ("down", dontSendNotification);
    ltpHeader.setText ("ltp", dontSendNotification);
    fadeHeader.setText ("fade", dontSendNotification);
    delayHeader.setText ("delay", dontSendNotification);

    for (auto* l : { &currentCueId, &currentCueName, &currentCueText, &currentCommands, &nextCommands, &nextCueGoText,
                     &nextCueName, &ltpHeader, &fadeHeader, &delayHeader })
        l->setJustificationType (Justification::centred);
    upHeader.setJustificationType (Justification::centredRight);
    downHeader.setJustificationType (Justification::centredRight);
    for (auto* l : { &currentCueName, &currentCueText, &nextCueGoText, &nextCueName })
        l->setEditable (false, true, false);

    // Opened after the cuelists exist: shown whole at once.
    rebuildCuelistSlider();
    updateStyle();
    updateContent();
}

ConductorInfos::~ConductorInfos()
{
    // The listener goes first, so a label can't call back while the rest is taken down.
    for (auto* l : { &currentCueName, &currentCueId, &currentCueText, &nextCueGoText, &nextCueName })
        l->removeListener (this);
    clearTimingSliders();
    cuelistSlider.reset();
    conductorIdWidget.reset();
}

//==============================================================================
void ConductorInfos::nextMode()
{
    mode = (mode + 1) % 3;
    modeButton.setButtonText (conductorInfosModeNames[mode]);
    resized();
}

Cuelist* ConductorInfos::getConductorCuelist() const
{
    return ConductorCuelist::find (engine);
}

//==============================================================================
void ConductorInfos::updateContent()
{
    // Everything is emptied before the cuelist is looked up, so the return below for no cuelist
    // leaves nothing of the former one. The sliders must go too, as they are bound to the former
    // next cue's parameters.
    clearTimingSliders();
    showTimingHeaders (false);
    for (auto* l : { &currentCueId, &currentCueName, &currentCueText, &nextCueGoText, &nextCueName, &currentCommands, &nextCommands })
        show (*l, {});
    shownCurrentCue = shownNextCue = nullptr;

    auto* cuelist = getConductorCuelist();
    if (cuelist == nullptr)
        return;

    auto* current = cuelist->getCurrentCue();
    auto* next = cuelist->getCueOfNextGo();

    if (current != nullptr)
    {
        show (currentCueId, CuelistSheetLine::formatNumber (current->cueId->floatValue()));
        show (currentCueName, current->niceName);
        show (currentCueText, current->cueText->stringValue());
        shownCurrentCue = current->getWeakRef();
    }
    show (currentCommands, commandsInEffectText (*cuelist));

    if (next != nullptr)
    {
        show (nextCueGoText, next->goText->stringValue());
        show (nextCueName, next->niceName);
        show (nextCommands, next->getCommandsText (true));
        shownNextCue = next->getWeakRef();
        makeTimingSliders (*next);
        showTimingHeaders (true);
    }
    resized();
}

void ConductorInfos::showTimingHeaders (bool shown)
{
    // They name the next cue's timings: without a next cue there is nothing to name.
    for (auto* l : { &upHeader, &downHeader, &ltpHeader, &fadeHeader, &delayHeader })
        l->setVisible (shown);
}

void ConductorInfos::show (Label& label, const String& text)
{
    // Setting a label's text ends its edit unsaved: an open edit stays, and
    // the label is refreshed when it ends.
    if (label.isBeingEdited())
    {
        // Read and reset by editorHidden, which then makes up for the refresh skipped here.
        staleWhileEditing = true;
        return;
    }
    // Sent without a notification, or labelTextChanged would write the refreshed text back into a
    // cue.
    label.setText (text, dontSendNotification);
}

String ConductorInfos::commandsInEffectText (Cuelist& cuelist) const
{
    String text;
    // Each command ends with a line break, which commandsShare counts to size the label.
    for (auto* command : cuelist.getCommandsInEffect())
        text << command->getCommandAsTexts (true).joinIntoString (" ") << " \n";
    return text;
}

void ConductorInfos::clearTimingSliders()
{
    for (auto& s : timingSliders)
    {
        if (s != nullptr)
            removeChildComponent (s.get());
        s.reset();
    }
}

void ConductorInfos::makeTimingSliders (Cue& next)
{
    // This order is the grid that resized lays out: first the delays, then the fades, each as up,
    // down, ltp.
    FloatParameter* timings[] = { next.htpInDelay, next.htpOutDelay, next.ltpDelay, next.htpInFade, next.htpOutFade, next.ltpFade };
    for (size_t i = 0; i < timingSliders.size(); ++i)
    {
        // The slot stays empty, so the timings after it keep their places in the grid.
        if (timings[i] == nullptr)
            continue;
        auto slider = std::make_unique<FloatSliderUI> (Array<Parameter*> { timings[i] });
        slider->showLabel = false;
        slider->scaleFactor = conductorInfosDragFactor (*timings[i]);
        addAndMakeVisible (slider.get());
        timingSliders[i] = std::move (slider);
    }
}

// The bar is bound to one cuelist's currentFade, so another conductor needs a new slider. The old
// one leaves the panel before it is deleted, and barCuelist stays null when there is no cuelist to
// follow.
void ConductorInfos::rebuildCuelistSlider()
{
    if (cuelistSlider != nullptr)
        removeChildComponent (cuelistSlider.get());
    cuelistSlider.reset();
    barCuelist = nullptr;

    auto* cuelist = getConductorCuelist();
    if (cuelist == nullptr)
        return;

    cuelistSlider = std::make_unique<FloatSliderUI> (Array<Parameter*> { cuelist->currentFade });
    cuelistSlider->showLabel = false;
    cuelistSlider->showValue = false;
    cuelistSlider->useCustomBGColor = true;
    cuelistSlider->customBGColor = conductorInfosBarBackground;
    cuelistSlider->useCustomFGColor = true;
    cuelistSlider->customFGColor = conductorInfosBarFill;
    addAndMakeVisible (cuelistSlider.get());
    barCuelist = cuelist->getWeakSelf();
    resized();
}

// Does nothing while the bar still belongs to the conductor. A deleted cuelist makes the weak
// reference null, which would equal a conductor of null, so barCuelist is tested for null as well.
// Without a bar, nothing needs rebuilding as long as there is no conductor either.
void ConductorInfos::followConductor()
{
    // A bar whose cuelist went is rebuilt too.
    const bool barOnConductor = cuelistSlider != nullptr ? barCuelist.get() == getConductorCuelist() && barCuelist != nullptr
                                                         : getConductorCuelist() == nullptr;
    if (barOnConductor)
        return;
    rebuildCuelistSlider();
    updateContent();
}

void ConductorInfos::updateStyle()
{
    if (engine == nullptr || engine->mainFontSize == nullptr)
        return;

    const Colour current = engine->currentCueColor->getColor(), next = engine->nextCueColor->getColor();
    for (auto* l : { &currentCueId, &currentCueName, &currentCueText, &currentCommands })
        l->setColour (Label::textColourId, current);
    for (auto* l : { &nextCommands, &nextCueGoText, &nextCueName, &upHeader, &downHeader, &ltpHeader, &fadeHeader, &delayHeader })
        l->setColour (Label::textColourId, next);

    const Font mainFont (engine->mainFontSize->floatValue()), textFont (engine->textFontSize->floatValue());
    for (auto* l : { &currentCueId, &currentCueName, &nextCueGoText })
        l->setFont (mainFont);
    for (auto* l : { &currentCueText, &currentCommands, &nextCommands, &nextCueName })
        l->setFont (textFont);
}

//==============================================================================
float ConductorInfos::commandsShare (const String& current, const String& next)
{
    // Lines are the line breaks plus one, so neither count can be 0. Two current commands make 3
    // lines, an empty next text makes 1, and the current side gets 3/4 of the height; two empty
    // texts share it evenly.
    auto lines = [] (const String& s) { return 1 + s.length() - s.removeCharacters ("\n").length(); };
    const int c = lines (current), n = lines (next);
    return (float) c / (float) (c + n);
}

float ConductorInfos::getCommandsShare() const
{
    return commandsShare (currentCommands.getText(), nextCommands.getText());
}

// Splits the height, less the 20-pixel bars at top and bottom, into current cue, content, go text
// and next name. Height 400 with fonts 21 and 14 gives A 360, M 41, T 34 and R 244. At height 160
// just 4 would be left for R, less than M, so the four rows take 30 each.
ConductorInfos::Rows ConductorInfos::computeRows (float height, float m, float t)
{
    Rows r;
    r.M = m + 20.0f;
    r.T = t + 20.0f;
    r.A = height - 40.0f;
    r.R = r.A - r.M - r.T - r.M;
    if (r.M > r.R)
        r.M = r.T = r.R = r.A * 0.25f;
    return r;
}

void ConductorInfos::resized()
{
    const float W = (float) getWidth(), H = (float) getHeight();
    const float m = engine != nullptr ? engine->mainFontSize->floatValue() : 21.0f;
    const float t = engine != nullptr ? engine->textFontSize->floatValue() : 14.0f;
    const auto rows = computeRows (H, m, t);
    const float M = rows.M, T = rows.T, R = rows.R;

    // Top bar: six equal cells.
    Component* bar[] = { &modeButton, &inspectButton, conductorIdWidget.get(), &loadContentButton, &loadContentTrackButton, &mergeButton };
    // The conductor ID widget may be missing; its cell then stays empty and the others keep their
    // places.
    for (int k = 0; k < 6; ++k)
        if (bar[k] != nullptr)
            bar[k]->setBounds ((int) ((float) k * W / 6.0f), 0, (int) (W / 6.0f), 20);

    // Current cue row: the ID is three main-font widths wide.
    const float i = 3.0f * m;
    const int rowM = (int) std::floor (M);
    currentCueId.setBounds (0, 20, (int) i, rowM);
    currentCueName.setBounds ((int) i, 20, (int) (W - i), rowM);

    // Content: the cue text, the commands, or both side by side.
    const int y0 = rowM + 20;
    // The next commands start where the current ones end: with R 244, M 41 and a share of 0.75,
    // the current ones cover 61 to 244 and the next ones the 61 pixels from there.
    const float c = getCommandsShare() * R;
    const int nextY = (int) std::floor (c + M) + 20;
    currentCueText.setVisible (mode != commandsMode);
    currentCommands.setVisible (mode != textMode);
    nextCommands.setVisible (mode != textMode);
    if (mode == textMode)
    {
        currentCueText.setBounds (0, y0, (int) std::floor (W), (int) std::floor (R));
        currentCommands.setBounds ({});
        nextCommands.setBounds ({});
    }
    else if (mode == commandsMode)
    {
        currentCueText.setBounds ({});
        currentCommands.setBounds (0, y0, (int) std::floor (W), (int) c);
        nextCommands.setBounds (0, nextY, (int) std::floor (W), (int) (R - c));
    }
    else
    {
        const int h = (int) std::floor (W * 0.5f);
        currentCueText.setBounds (0, y0, h, (int) std::floor (R));
        currentCommands.setBounds (h, y0, h, (int) c);
        nextCommands.setBounds (h, nextY, h, (int) (R - c));
    }

    // Next cue: go text and name over two thirds of the width.
    const int twoThirds = (int) std::floor (2.0f * W / 3.0f);
    nextCueGoText.setBounds (0, (int) std::floor (R + M) + 20, twoThirds, rowM);
    nextCueName.setBounds (0, (int) std::floor (R + 2.0f * M) + 20, twoThirds, (int) std::floor (T));

    // Timing grid in the bottom right corner, above the crossfade bar.
    const int v = (int) (W / 3.0f * 0.25f), w = (int) ((T + M) / 3.0f);
    // The grid is four columns wide and three rows high and fills the third of the width that the
    // go text leaves. At width 1200 v is 100: the row titles start at 800, then up at 900, down at
    // 1000 and ltp at 1100.
    const int B = (int) (H - 20.0f), right = (int) W;
    upHeader.setBounds (right - 3 * v, B - 3 * w, v, w);
    downHeader.setBounds (right - 2 * v, B - 3 * w, v, w);
    ltpHeader.setBounds (right - v, B - 3 * w, v, w);
    delayHeader.setBounds (right - 4 * v, B - 2 * w, v, w);
    fadeHeader.setBounds (right - 4 * v, B - w, v, w);
    // k % 3 picks the column and k < 3 the delay row: slider 4 lands under "down" in the fade row.
    for (int k = 0; k < 6; ++k)
        if (auto* s = timingSliders[(size_t) k].get())
            s->setBounds (right - (3 - k % 3) * v, k < 3 ? B - 2 * w : B - w, v, w);

    if (cuelistSlider != nullptr)
        cuelistSlider->setBounds (0, (int) (H - 20.0f), (int) W, 20);
}

//==============================================================================
WeakReference<ControllableContainer> ConductorInfos::shownCueFor (Label* label) const
{
    if (label == &currentCueName || label == &currentCueText)
        return shownCurrentCue;
    if (label == &nextCueName || label == &nextCueGoText)
        return shownNextCue;
    return nullptr;
}

// Notes the cue per label, and labelTextChanged takes the note out again. A note left by a
// discarded edit is overwritten when the label is next opened.
void ConductorInfos::editorShown (Label* label, TextEditor& editor)
{
    // The edit belongs to the cue shown now, whatever a GO meanwhile makes current.
    editedCues[label] = shownCueFor (label);

    if (label == &currentCueText)
    {
        editor.setCaretVisible (true);
        editor.setMultiLine (true, true);
        // Plain Return no longer breaks the line but ends the edit; breakLineOnShiftReturn is the
        // way to insert a line break.
        editor.setReturnKeyStartsNewLine (false);
        editor.addKeyListener (&shiftReturnBreaksLine);
    }
}

void ConductorInfos::editorHidden (Label*, TextEditor&)
{
    // Kept edits refresh the panel themselves (labelTextChanged); a dropped one
    // may leave a label that missed a refresh.
    if (! std::exchange (staleWhileEditing, false))
        return;
    // Posted rather than called, because the label is still closing its editor at this point. The
    // panel can be deleted before the message arrives, hence the SafePointer.
    SafePointer<ConductorInfos> self (this);
    MessageManager::callAsync ([self]
    {
        if (self != nullptr)
            self->updateContent();
    });
}

// Returning true consumes the key, so the editor doesn't also treat it as a plain Return; other
// keys give false and go on to the editor.
bool ConductorInfos::breakLineOnShiftReturn (const KeyPress& key, Component* origin)
{
    auto* editor = dynamic_cast<TextEditor*> (origin);
    if (editor == nullptr || key.getKeyCode() != KeyPress::returnKey || ! key.getModifiers().isShiftDown())
        return false;
    editor->insertTextAtCaret ("\n");
    return true;
}

void ConductorInfos::labelTextChanged (Label* label)
{
    WeakReference<ControllableContainer> target;
    // An edit is written to the cue noted at its start: if a GO moves from cue 2 to cue 3 while
    // the name is open, the text still goes to cue 2.
    if (auto it = editedCues.find (label); it != editedCues.end())
    {
        target = it->second;
        editedCues.erase (it);
    }
    else
    {
        target = shownCueFor (label);
    }

    // A cue deleted during the edit takes the edit with it.
    auto* cue = dynamic_cast<Cue*> (target.get());
    // The weak reference is null once the cue is deleted; the refresh then replaces the typed
    // text.
    if (cue == nullptr)
    {
        updateContent();
        return;
    }

    // Read before updateContent puts the shown cue's text back into the label.
    const String text = label->getText();
    if (label == &currentCueName || label == &nextCueName)
        cue->setNiceName (text);
    else if (label == &currentCueText)
        cue->cueText->setValue (text);
    else if (label == &nextCueGoText)
        cue->goText->setValue (text);
    else
        return;

    if (auto* cuelist = cue->getCuelist())
        cuelist->updateConductorTexts();
    // The labels show the cues of now again, the edited one wherever it is.
    updateContent();
}

//==============================================================================
void ConductorInfos::inspectCue (int offset)
{
    // With no current cue the count starts at -1, so offset 1 selects the first cue and offsets 0
    // and -1 select nothing.
    ConductorCuelist::inspectCue (engine, offset);
}

void ConductorInfos::inspectCuelist()
{
    if (auto* cuelist = getConductorCuelist())
        cuelist->select (false, true);
}

// The numbers are those buildMergeMenu hands out, so both must change together. Without a cuelist,
// a current cue or a programmer nothing happens, and an unknown number is ignored.
void ConductorInfos::applyProgrammer (int action)
{
    auto* cuelist = getConductorCuelist();
    if (cuelist == nullptr)
        return;
    auto* current = cuelist->getCurrentCue();
    auto* input = UserInputManager::getInstanceWithoutCreating();
    auto* programmer = input != nullptr ? input->getProgrammer (false) : nullptr;
    if (current == nullptr || programmer == nullptr)
        return;

    switch (action)
    {
        case 0: current->mergeProgrammer (programmer); break;
        case 1: current->replaceWithProgrammer (programmer); break;
        case 2: cuelist->insertProgCue (cuelist->cues.getItemsArray().indexOf (current)); break;
        case 3: cuelist->insertProgCueAfter (current); break;
        case 4: cuelist->tempMergeProgrammer (programmer, true); break;
        case 5: cuelist->tempMergeProgrammer (programmer, false); break;
        default: break;
    }
}

PopupMenu ConductorInfos::buildInspectMenu()
{
    // The choice arrives after this method has returned, when the panel may be gone, so each item
    // tests the SafePointer first.
    SafePointer<ConductorInfos> self (this);
    auto inspect = [self] (int offset)
    {
        return [self, offset] { if (self != nullptr) self->inspectCue (offset); };
    };

    PopupMenu menu;
    menu.addItem ("Current cue", inspect (0));
    menu.addSeparator();
    menu.addItem ("Previous cue", inspect (-1));
    menu.addItem ("Next cue", inspect (1));
    menu.addSeparator();
    menu.addItem ("Cuelist", [self] { if (self != nullptr) self->inspectCuelist(); });
    return menu;
}

PopupMenu ConductorInfos::buildMergeMenu()
{
    // The items carry a number rather than a cue: applyProgrammer looks up the current cue when
    // one is chosen, not when the menu opens.
    SafePointer<ConductorInfos> self (this);
    auto apply = [self] (int action)
    {
        return [self, action] { if (self != nullptr) self->applyProgrammer (action); };
    };

    PopupMenu menu;
    menu.addItem ("Merge", apply (0));
    menu.addItem ("Replace", apply (1));
    menu.addSeparator();
    menu.addItem ("Insert before", apply (2));
    menu.addItem ("Insert after", apply (3));
    menu.addSeparator();
    menu.addItem ("Temp merge tracked", apply (4));
    menu.addItem ("Temp merge not tracked", apply (5));
    return menu;
}

void ConductorInfos::showInspectMenu()
{
    buildInspectMenu().showMenuAsync (PopupMenu::Options(), [] (int) {});
}

void ConductorInfos::showMergeMenu()
{
    buildMergeMenu().showMenuAsync (PopupMenu::Options(), [] (int) {});
}
