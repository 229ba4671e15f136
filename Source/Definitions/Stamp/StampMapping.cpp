/*
 * Builds the editable settings of one pixel mapping and translates them into the plain values a
 * stamp works with. The constructor creates the parameters, and the getters turn option data into
 * enum values, falling back to red and relative when the data is not recognised. A change of stamp
 * mode refreshes which settings the editor shows.
 */
#include "StampMapping.h"
#include "Definitions/ChannelFamily/ChannelFamilyManager.h"
#include "Definitions/ChannelFamily/ChannelType.h"
#include "Definitions/Common/ParameterFactory.h"

using namespace juce;
using namespace ParameterFactory;

namespace
{
    Point2DParameter* stampMappingAddRange (ControllableContainer& cc, const String& name, Point<float> min, Point<float> max)
    {
        auto* p = new Point2DParameter (name, "Value to add or set");
        p->setBounds (min.x, min.y, max.x, max.y);
        // x is the low end and y the high end, so both ranges start as 0..1, even the output range
        // whose bounds reach from -2 to 2.
        p->setDefaultPoint (0, 1);
        cc.addControllable (p);
        return p;
    }
}

StampMapping::StampMapping (var params)
    : BaseItem (textOr (params, "name", typeName)),
      objectType (textOr (params, "type", typeName)),
      objectData (params)
{
    pixelValue = new EnumParameter ("Pixel value", "wich value of the pixel do you want ?");
    // Each option carries its Component number as data, which lets getComponent cast it back; the
    // order shown to the user is free to differ.
    pixelValue->addOption ("Luma", (int) luma)->addOption ("Red", (int) red)->addOption ("Green", (int) green)->addOption ("Blue", (int) blue);
    addControllable (pixelValue);

    channelType = new TargetParameter ("Channel type", "Type of data of this channel", "", ChannelFamilyManager::getInstance());
    channelType->targetType = TargetParameter::CONTAINER;
    channelType->searchLevel = 2;
    channelType->allowedTypes.add ("ChannelType");
    addControllable (channelType);

    stampMode = new EnumParameter ("Stamp mode",
        "How does stamp changes the current output value : \n"
        "- Relative adds the stamp value to current output\n\n"
        "- Absolute set the output to the base value (no matter master stamp value) and adds the stamp, HTP values are modified only if stamp is higher \n\n"
        "- Attractive calculate the absolute value of the stamp at full and interpolate to this value in function of the master size, HTP values are modified only if stamp is higher\n");
    // The second string is what getMode and updateModeDisplay compare, so it must stay in step
    // with them; the label can change alone.
    stampMode->addOption ("Relative", "relative")->addOption ("Absolute", "absolute")->addOption ("Attracted", "attracted");
    addControllable (stampMode);

    baseValue = addFloat (*this, "Base Value", "Base value applied to channels", 0, 0, 1);

    inputRange = stampMappingAddRange (*this, "Input range", { 0, 0 }, { 1, 1 });
    outputRange = stampMappingAddRange (*this, "Output range", { -2, -2 }, { 2, 2 });

    updateModeDisplay();
}

StampMapping::~StampMapping() = default;

StampMapping::Component StampMapping::getComponent()
{
    const var d = pixelValue->getValueData();
    // Data that is not a number is refused before the cast, since a var holding text would convert
    // to some integer anyway.
    if (! (d.isInt() || d.isInt64() || d.isDouble()))
        return red;
    const int c = (int) d;
    // 3 gives luma, while 4 or -1 is outside the enum and gives red.
    return c >= red && c <= luma ? (Component) c : red;
}

StampMapping::Mode StampMapping::getMode()
{
    const String d = stampMode->getValueDataAsString();
    if (d == "absolute")  return absolute;
    if (d == "attracted") return attracted;
    return relative;
}

ChannelType* StampMapping::getChannelType() const
{
    // The cast also gives null when the linked container is of another type.
    return dynamic_cast<ChannelType*> (channelType->getLinkedContainer());
}

void StampMapping::updateModeDisplay()
{
    baseValue->hideInEditor = stampMode->getValueDataAsString() == "relative";
    postContainerEvent (ContainerAsyncEvent::EDITOR_REBUILD_REQUESTED);
}

void StampMapping::onOwnParameterChangedInternal (Parameter* p)
{
    if (p == stampMode)
        updateModeDisplay();
}
