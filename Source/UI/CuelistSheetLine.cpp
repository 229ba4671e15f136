/*
 * Shows one cue in labels and switches and writes the user's edits back as undoable changes.
 * updateContent copies from the cue to the controls without notifying, so filling them never
 * counts as an edit; labelTextChanged and buttonClicked go the other way. The row holds a plain
 * pointer to its cue, so forgetCue has to be called before the cue's memory goes, and the methods
 * that use the cue test it for null. The sheet calls resized and then reads the row height it
 * worked out.
 */
#include "CuelistSheetLine.h"
#include "CuelistSheet.h"
#include "LVEngine.h"
#include "UserInputManager.h"
#include "Definitions/Cue/Cue.h"
#include "Definitions/Cuelist/Cuelist.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace juce;

CuelistSheetLine::CuelistSheetLine (Cue* c, CuelistSheet* s) : sheet (s), cue (c)
{
    auto setUpLabel = [this] (Label& l, Justification j)
    {
        l.setJustificationType (j);
        // Editing starts on a double click, not a single one; the last false means that losing the
        // focus keeps the typed text.
        l.setEditable (false, true, false);
        l.addListener (this);
        addAndMakeVisible (l);
    };

    // Centred in the band like the timings beside them, so a row reads on one line.
    setUpLabel (idLabel, Justification::centredRight);
    setUpLabel (nameLabel, Justification::centredLeft);
    // Label i belongs to entry i of cueSheetTimings; updateContent and labelTextChanged rely on
    // that.
    for (int i = 0; i < 6; ++i)
        setUpLabel (*timingLabels.add (new Label()), Justification::centred);
    setUpLabel (chapterLabel, Justification::centred);

    releaseTrackingButton.addListener (this);
    addAndMakeVisible (releaseTrackingButton);
    selectButton.setWantsKeyboardFocus (false);
    selectButton.addListener (this);
    addAndMakeVisible (selectButton);
    menuButton.setWantsKeyboardFocus (false);
    menuButton.onClick = [this] { showContextMenu(); };
    addAndMakeVisible (menuButton);

    // isMouseOver holds over the children too.
    addMouseListener (this, true);
    if (cue != nullptr)
        cue->addChangeListener (this);
}

CuelistSheetLine::~CuelistSheetLine()
{
    removeMouseListener (this);
    // Skipped after forgetCue, when the pointer would no longer be valid.
    if (cue != nullptr)
        cue->removeChangeListener (this);
}

void CuelistSheetLine::forgetCue()
{
    // The cue is in its destructor: its broadcaster lets go of the listener by itself.
    cue = nullptr;
}

namespace
{
    // The six times in the columns' order.
    LazyParameter<FloatParameter> Cue::* const cueSheetTimings[] = { &Cue::htpInDelay, &Cue::htpOutDelay, &Cue::ltpDelay,
                                                                     &Cue::htpInFade, &Cue::htpOutFade, &Cue::ltpFade };
}

// Returns the parameters in the order of the timing labels, or an empty array without a cue. It
// goes through get(), unlike updateContent, which reads the values without making the members.
Array<FloatParameter*> CuelistSheetLine::timingParameters() const
{
    Array<FloatParameter*> params;
    if (cue != nullptr)
        for (auto member : cueSheetTimings)
            params.add ((cue->*member).get());
    return params;
}

//==============================================================================
String CuelistSheetLine::formatNumber (double v)
{
    char buffer[32];
    // From seven digits before the point on, this switches to an exponent: 1234567 becomes
    // "1.23457e+06". Negative zero compares equal to 0 and so takes the plain 0.0.
    std::snprintf (buffer, sizeof (buffer), "%.6g", v == 0 ? 0.0 : v);   // no "-0"
    return String (buffer);
}

String CuelistSheetLine::formatTiming (double v)
{
    // Counted in ten-thousandths first: 0.29 times 100 is 28.999... in binary,
    // which a plain truncation would show as 0.28.
    const auto tenThousandths = (long long) std::llround (v * 10000.0);
    // 1.239 gives 12390, then 123, shown as "1.23". Because the division goes toward zero, -0.005
    // gives -50, then 0, and shows "0"; -1 gives -100 and shows "-".
    const long long hundredths = tenThousandths / 100;   // toward zero
    if (hundredths < 0)
        return "-";
    return formatNumber ((double) hundredths / 100.0);
}

std::optional<double> CuelistSheetLine::parseNumber (const String& text)
{
    const String t = text.trim();
    if (t.isEmpty())
        return std::nullopt;
    // Kept in a variable because end points into this text after the call.
    const auto utf8 = t.toStdString();
    char* end = nullptr;
    const double v = std::strtod (utf8.c_str(), &end);
    // Refuses text with no number at its start, anything left over behind it ("3s"), and infinity
    // or NaN, which strtod reads as words and also returns as infinity on overflow ("1e999").
    // Exponents such as "1e3" pass.
    if (end == utf8.c_str() || *end != '\0' || ! std::isfinite (v))
        return std::nullopt;
    return v;
}

int CuelistSheetLine::selectionModeFor (ModifierKeys mods)
{
    // Shift is tested first, so Shift and Ctrl together select a range.
    if (mods.isShiftDown())
        return 2;
    if (mods.isCtrlDown())
        return 1;
    return 0;
}

//==============================================================================
void CuelistSheetLine::updateContent()
{
    if (cue == nullptr)
        return;

    // Shown without making the members: an unmade one is at its default.
    chapterLabel.setText (cue->chapterName.stringValueIfMade(), dontSendNotification);
    idLabel.setText (formatNumber (cue->cueId->doubleValue()), dontSendNotification);
    nameLabel.setText (cue->niceName, dontSendNotification);
    for (int i = 0; i < (int) std::size (cueSheetTimings) && i < timingLabels.size(); ++i)
        timingLabels[i]->setText (formatTiming ((double) (cue->*cueSheetTimings[i]).getValueIfMade()), dontSendNotification);
    releaseTrackingButton.setToggleState (cue->releaseCurrentTracking.boolValueIfMade(), dontSendNotification);
}

void CuelistSheetLine::setSelected (bool selected)
{
    selectButton.setToggleState (selected, dontSendNotification);
}

Colour CuelistSheetLine::getFillColour() const
{
    auto brighten = [] (Colour c)
    {
        // Divides the distance to white by 1.4: 80 becomes 255 - 175 / 1.4 = 130, and 24 becomes
        // 90.
        auto up = [] (uint8 v) { return (float) jlimit (0.0, 1.0, 1.0 - (1.0 - v / 255.0) / 1.4); };
        return Colour::fromFloatRGBA (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), 1.0f);
    };
    const Colour current (80, 64, 24), other (32, 32, 32);
    if (isCurrent)
        return isMouseOver ? brighten (current) : current;
    // An ordinary row at rest is transparent, so paint leaves the background as it is.
    return isMouseOver ? brighten (other) : Colours::transparentBlack;
}

void CuelistSheetLine::paint (Graphics& g)
{
    const auto fill = getFillColour();
    if (! fill.isTransparent())
        g.fillAll (fill);
}

void CuelistSheetLine::mouseEnter (const MouseEvent&)
{
    isMouseOver = true;
    repaint();
}

void CuelistSheetLine::mouseExit (const MouseEvent&)
{
    // Moving from the row onto one of its children sends an exit and then an enter, so the flag
    // ends up true again.
    isMouseOver = false;
    repaint();
}

// Uses only the width, never the height, since the sheet sets the height from the result. With
// font size 14 a band is 28 high: the row is 28 without a chapter and 56 with one.
void CuelistSheetLine::resized()
{
    const int w = getWidth();
    const int R = CuelistSheet::columnUnit (w);
    const float S = CuelistSheet::fontSize();
    const int h = (int) (2 * S);
    auto at = [R] (double units) { return (int) (units * R); };

    auto* chapter = cue != nullptr ? cue->chapterName.getIfMade() : nullptr;
    // The band takes space only for a chapter that is made, enabled and not empty; otherwise the
    // other controls move up to 0.
    const bool chapterShown = chapter != nullptr && chapter->enabled && chapter->stringValue().isNotEmpty();
    chapterLabel.setVisible (chapterShown);
    chapterLabel.setBounds (0, 0, w, h);
    const int y0 = chapterShown ? h : 0;

    selectButton.setBounds (0, y0, at (0.5), h);
    idLabel.setBounds (at (0.5), y0, R, h);
    nameLabel.setBounds (at (1.5), y0, (int) (w - 8.5 * R), h);
    for (int i = 0; i < timingLabels.size(); ++i)
        timingLabels[i]->setBounds ((int) (w - (7.5 - i) * R), y0, R, h);
    releaseTrackingButton.setBounds ((int) (w - 1.5 * R), y0, R / 2, h);
    menuButton.setBounds (w - R, y0, R, h);

    const Font font (S);
    Array<Label*> sized { &idLabel, &nameLabel };
    for (auto* l : timingLabels)
        sized.add (l);
    for (auto* l : sized)
        if (l->getFont() != font)
            l->setFont (font);

    rowHeight = y0 + h;
}

//==============================================================================
void CuelistSheetLine::buttonClicked (Button* b)
{
    if (cue == nullptr)
        return;
    if (b == &selectButton)
    {
        // The click has flipped the switch by itself, but the engine's selection decides what is
        // shown. Without an engine, updateSelection switches every row off again.
        if (auto* engine = LVEngine::getConsoleEngine())
            engine->selectCue (cue, selectionModeFor (ModifierKeys::getCurrentModifiers()));
        else if (sheet != nullptr)
            sheet->updateSelection();
    }
    else if (b == &releaseTrackingButton)
    {
        auto* p = cue->releaseCurrentTracking.get();
        p->setValueUndoable (p->getValue(), releaseTrackingButton.getToggleState());
    }
}

void CuelistSheetLine::changeListenerCallback (ChangeBroadcaster* source)
{
    if (cue != nullptr && source == cue)
        updateContent();
}

// With blankIsUnset, empty text stores -1, which formatTiming shows as "-". Without it, empty text
// is refused like any other text that is not a number. A typed "-" is refused in both cases, as it
// holds no digits.
bool CuelistSheetLine::setNumberUndoable (Parameter* p, const String& text, bool blankIsUnset)
{
    double v = 0;
    if (blankIsUnset && text.trim().isEmpty())
        v = -1;
    else if (auto parsed = parseNumber (text))
        v = *parsed;
    else
        return false;
    p->setValueUndoable (p->getValue(), v);
    return true;
}

void CuelistSheetLine::labelTextChanged (Label* l)
{
    if (cue == nullptr)
        return;

    const String text = l->getText();
    if (l == &chapterLabel)
    {
        cue->chapterName->setValueUndoable (cue->chapterName->getValue(), text);
    }
    else if (l == &nameLabel)
    {
        cue->setUndoableNiceName (text);
    }
    else if (l == &idLabel)
    {
        // The result can be ignored: updateContent below shows the cue's ID again, whether or not
        // the text was taken. An ID may not be blank, hence false.
        setNumberUndoable (cue->cueId, text, false);
    }
    else
    {
        const auto params = timingParameters();
        // params has one entry per timing label here because cue is not null.
        for (int i = 0; i < timingLabels.size(); ++i)
            if (l == timingLabels[i])
                setNumberUndoable (params[i], text, true);
    }

    // A refused text gives way to the value it left unchanged.
    if (cue != nullptr)
        updateContent();
}

//==============================================================================
PopupMenu CuelistSheetLine::buildContextMenu()
{
    PopupMenu menu;
    // Without a cue or a cuelist the menu stays empty, and showContextMenu then shows nothing.
    auto* cuelist = sheet != nullptr ? sheet->getCuelist() : nullptr;
    if (cue == nullptr || cuelist == nullptr)
        return menu;

    // Each entry finds the cue and cuelist again: either may be gone when it is chosen.
    auto cueRef = cue->getWeakRef();
    auto listRef = cuelist->getWeakSelf();
    // Wraps an action so that it runs only if both cue and cuelist still exist, even when it uses
    // just one of them. No entry captures the row, which a rebuild may delete while the menu is
    // open.
    auto on = [cueRef, listRef] (std::function<void (Cue&, Cuelist&)> f)
    {
        return [cueRef, listRef, f]
        {
            auto* c = dynamic_cast<Cue*> (cueRef.get());
            auto* cl = dynamic_cast<Cuelist*> (listRef.get());
            if (c != nullptr && cl != nullptr)
                f (*c, *cl);
        };
    };
    // Asked for when the entry is chosen, not when the menu is built. The result is null without
    // an input manager, and Replace and Merge then do nothing.
    auto mainProgrammer = []
    {
        auto* input = UserInputManager::getInstance();
        return input != nullptr ? input->getProgrammer (true) : nullptr;
    };
    auto loadAsNext = [] (Cue& c, Cuelist& cl) { cl.nextCue->setTargetContainer (&c, false, false); };

    menu.addItem ("Inspect", on ([] (Cue& c, Cuelist&) { c.select (false, true); }));
    menu.addItem ("Load as next cue", on (loadAsNext));
    // The cue must be set as the next one before goNext runs. This entry and the instant one
    // differ only in the two values passed to goNext.
    menu.addItem ("Load and go", on ([loadAsNext] (Cue& c, Cuelist& cl) { loadAsNext (c, cl); cl.goNext (-1, -1); }));
    menu.addItem ("Load and go instant", on ([loadAsNext] (Cue& c, Cuelist& cl) { loadAsNext (c, cl); cl.goNext (0, 0); }));
    menu.addSeparator();
    menu.addItem ("Load content", on ([mainProgrammer] (Cue& c, Cuelist&) { c.loadContent (mainProgrammer()); }));
    menu.addItem ("Load content with tracking", on ([mainProgrammer] (Cue& c, Cuelist&) { c.loadContentWithTracking (mainProgrammer()); }));
    menu.addSeparator();
    // The index is looked up on choosing, so cues added or removed while the menu was open do not
    // shift the place.
    menu.addItem ("Insert before", on ([] (Cue& c, Cuelist& cl) { cl.insertProgCue (cl.cues.items.indexOf (&c)); }));
    menu.addItem ("Insert after", on ([] (Cue& c, Cuelist& cl) { cl.insertProgCueAfter (&c); }));
    menu.addSeparator();
    menu.addItem ("Delete", on ([] (Cue& c, Cuelist&) { c.remove(); }));
    menu.addSeparator();
    menu.addItem ("Replace", on ([mainProgrammer] (Cue& c, Cuelist&)
    {
        if (auto* p = mainProgrammer())
            c.replaceWithProgrammer (p);
    }));
    menu.addItem ("Merge", on ([mainProgrammer] (Cue& c, Cuelist&)
    {
        if (auto* p = mainProgrammer())
            c.mergeProgrammer (p);
    }));
    return menu;
}

void CuelistSheetLine::showContextMenu()
{
    auto menu = buildContextMenu();
    if (menu.getNumItems() > 0)
        menu.showMenuAsync (PopupMenu::Options(), [] (int) {});
}
