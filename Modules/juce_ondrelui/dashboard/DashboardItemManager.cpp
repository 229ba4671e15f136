/*
 * Holds one canvas's item list together with its size and background settings. Items are made
 * through the shared item factory. A changed setting goes out as dashboard feedback through the
 * broadcaster base, while fillServerData writes the web data of the whole list into an object the
 * caller supplies.
 */
namespace juce
{

DashboardItemManager::DashboardItemManager()
    : BaseManager<DashboardItem> ("Dashboard")
{
    factory = DashboardItemFactory::getInstance();
    // Without it the list's default would be made from an empty var, nameless.
    createItemFunction = [] { return new DashboardItem(); };

    canvasSize = new Point2DParameter ("Canvas Size", "If enabled, this will limit the canvas to this size", false);
    canvasSize->canBeDisabled = true;
    canvasSize->setDefaultPoint (1200.0f, 800.0f);
    canvasSize->resetValue (true);
    addControllable (canvasSize);

    bgColor = new ColorParameter ("Background Color", "Color of the background", Colours::transparentBlack);
    addControllable (bgColor);
    bgImage = new FileParameter ("Background Image", "Image to put in the background", "");
    addControllable (bgImage);
    bgImageScale = new FloatParameter ("Background Image Scale", "The scale to multiply the image with", 1, 0.1f, 10);
    addControllable (bgImageScale);
    bgImageAlpha = new FloatParameter ("Background Image Alpha", "The opacity of the background image", 1, 0, 1);
    addControllable (bgImageAlpha);

    addSnapGridParameters();

    customEditorMaker = [this] (bool isRoot, Array<ControllableContainer*>) -> InspectableEditor*
    {
        auto* editor = new GenericManagerEditor<DashboardItem> (this, isRoot);
        // Ids run from 16777216 (1 << 24) up to the largest int, because the factory menu grows by
        // 10000 ids for each provider.
        editor->factoryMenuBaseId = factoryMenuBaseId;
        editor->factoryMenuLastId = std::numeric_limits<int>::max();
        return editor;
    };
}

DashboardItemManager::~DashboardItemManager()
{
    stopBroadcasting();
}

void DashboardItemManager::onOwnParameterChanged (Parameter* p)
{
    if (p != nullptr)
        notifyDashboardFeedback (getFeedbackData (p));
}

void DashboardItemManager::fillServerData (var data)
{
    // The var refers to a shared object, so the property lands in the caller's own data. A var
    // that holds no object is left alone.
    auto* o = data.getDynamicObject();
    if (o == nullptr)
        return;

    Array<var> list;
    forEachItem ([&list] (DashboardItem* i) { list.add (i->getServerData()); });
    o->setProperty ("items", list.isEmpty() ? var() : var (list));
}

} // namespace juce
