#pragma once

namespace juce
{

/** How an outliner node tells its row about changes. */
class OutlinerItemListener
{
public:
    virtual ~OutlinerItemListener() = default;
    virtual void itemNameChanged() {}
    virtual void parentsHiddenChanged() {}
};

} // namespace juce
