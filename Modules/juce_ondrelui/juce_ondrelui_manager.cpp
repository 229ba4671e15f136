#include <optional>
#include "juce_ondrelui.h"

#include "manager/BaseItem.cpp"
#include "manager/StreamedItemsForm.cpp"
#include "manager/BaseManagerCore.cpp"
#include "manager/LoadCheck.cpp"
#include "manager/ui/ItemViewHelpers.cpp"
#include "manager/ui/ItemRemovalConfirmation.cpp"
#include "manager/ui/ItemResizerComponent.cpp"
#include "manager/ui/BaseItemEditor.cpp"
#include "manager/ui/ItemAlignment.cpp"
#include "manager/ui/ManagerViewGeometry.cpp"
