#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerShapeShifterUI.h>

/** What sets one kind's list panel apart from the framework's manager panel:
    the label of its add entry, the text it draws while the list is empty
    and whether it filters its rows by name. */
struct ConsoleListPanelSettings
{
    juce::String addItemLabel { "Add Item" };
    juce::String emptyText;
    bool hasSearchField = false;
};

/** The list panel of one console kind ("Fixtures", "Cuelists" ...): the
    framework's dockable manager panel over the kind's manager, configured by
    its settings. The kind's own class calls addExistingItemUIs() at the end
    of its constructor, once its own createItemUI (if any) is in place.
    Message thread. */
template <class T, class M = juce::BaseManager<T>, class U = juce::BaseItemUI<T>>
class ConsoleManagerUI : public juce::BaseManagerShapeShifterUI<M, T, U>
{
public:
    ConsoleManagerUI (const juce::String& contentName, M* manager, const ConsoleListPanelSettings& settings)
        : juce::BaseManagerShapeShifterUI<M, T, U> (contentName, manager, false)
    {
        this->addItemLabel = settings.addItemLabel;
        this->emptyText = settings.emptyText;
        setSearchFieldShown (settings.hasSearchField);
    }

    ~ConsoleManagerUI() override
    {
        if (this->searchField != nullptr)
            this->searchField->removeListener (this);
    }

    /** A search field keeps the rows whose nice name contains its text,
        ignoring case ("12" finds "12 - Spot"). */
    void setSearchFieldShown (bool shown)
    {
        if (shown == (this->searchField != nullptr))
            return;

        if (! shown)
        {
            this->searchField->removeListener (this);
            this->removeChildComponent (this->searchField.get());
            this->searchField.reset();
        }
        else
        {
            this->searchField = std::make_unique<juce::TextEditor> ("searchField");
            this->searchField->setTextToShowWhenEmpty ("Search", juce::Colours::grey);
            this->searchField->setSelectAllWhenFocused (true);
            this->searchField->addListener (this);
            this->addAndMakeVisible (this->searchField.get());
        }
        this->resized();
    }

private:
    JUCE_DECLARE_NON_COPYABLE (ConsoleManagerUI)
};
