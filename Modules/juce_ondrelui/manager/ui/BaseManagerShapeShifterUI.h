#pragma once

#include <juce_ondrelui/juce_ondrelui.h>
#include <juce_ondrelui/manager/ui/BaseManagerUI.h>

namespace juce
{

/** A manager panel that is the content of a docking panel: the console's
    list panels ("Fixtures", "Cuelists" ...) are these. */
template <class M, class T, class U>
class BaseManagerShapeShifterUI : public BaseManagerUI<M, T, U>,
                                  public ShapeShifterContent
{
public:
    BaseManagerShapeShifterUI (const String& contentName, M* m, bool fillWithExistingItems = true)
        : BaseManagerUI<M, T, U> (contentName, m),
          ShapeShifterContent (this, contentName)
    {
        if (fillWithExistingItems)
            this->addExistingItemUIs();
    }

    ~BaseManagerShapeShifterUI() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE (BaseManagerShapeShifterUI)
};

} // namespace juce
