#pragma once

#include <juce_ondrelui/dashboard/ui/DashboardItemUI.h>
#include <juce_ondrelui/manager/ui/BaseManagerViewUI.h>

namespace juce
{

/** The canvas of one dashboard (or of a group item): the dashboard's instance
    of the free manager view, zoomable to 2.0 with live moves and snapping that
    follows "Snapping". In edit mode it adds items from its menu and from drops
    of controls, containers and list rows, and shows its tool bar; in use mode
    it adds nothing. It draws the dashboard's background colour and image and,
    with "Canvas Size" enabled, darkens what lies outside the canvas. */
class DashboardItemManagerUI : public BaseManagerViewUI<DashboardItemManager, DashboardItem, BaseItemMinimalUI<DashboardItem>>,
                               public ControllableContainer::AsyncContainerListener,
                               public Parameter::AsyncListener
{
public:
    using ViewBase = BaseManagerViewUI<DashboardItemManager, DashboardItem, BaseItemMinimalUI<DashboardItem>>;

    explicit DashboardItemManagerUI (DashboardItemManager* manager);
    ~DashboardItemManagerUI() override;

    // The add menu's own entries; "Add Item" holds the item factory's menu from 0.
    static constexpr int addGroupId = -1, addCommentId = -2, addLinkId = -4, addIFrameId = -5, toggleToolsId = -10;

    Image bgImage;
    bool toolsShownInEditMode = true;

    BaseItemMinimalUI<DashboardItem>* createItemUI (DashboardItem* item) override;
    bool checkItemUIIsVisible (BaseItemMinimalUI<DashboardItem>* view) override;

    /** The menu that the right click on the empty canvas shows; empty in use mode. */
    PopupMenu createAddMenu();
    void showAddItemMenuDefault (bool fromAddButton, Point<int> position) override;
    /** The answer of the add menu clicked at `position` (pixels of the canvas). */
    void handleAddMenuResult (int result, Point<int> position);

    /** The rectangle of "Canvas Size" centred on the origin, in pixels. */
    Rectangle<int> getCanvasArea();
    void loadBackgroundImage();

    void paint (Graphics& g) override;
    void paintOverChildren (Graphics& g) override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    /** The item a dropped component stands for, made at no place yet. `recognised`
        tells whether the source is one the canvas takes (an item view, an
        inspector row, a container editor); a recognised source may make no
        item, and then a plain one is added. */
    DashboardItem* createItemForDropSource (Component* source, bool& recognised);

    void newMessage (const ContainerAsyncEvent& e) override;
    void newMessage (const Parameter::ParameterEvent& e) override;
    using ViewBase::newMessage;

private:
    WeakReference<Controllable> editModeParameter, snappingParameter;

    static bool isEditMode();
    void applyEditModeToCanvas();
    /** Adds as one undo step at the view point, without selecting it unless asked. */
    void addItemAt (DashboardItem* item, Point<float> viewPosition, bool select);

    JUCE_DECLARE_NON_COPYABLE (DashboardItemManagerUI)
};

} // namespace juce
