/*
 * Hands the interface to the framework's item view, with resizing off.
 */
#include "InterfaceUI.h"

InterfaceUI::InterfaceUI (Interface* item)
    : BaseItemUI (item, RESIZE_NONE)
{
}

InterfaceUI::~InterfaceUI() = default;
