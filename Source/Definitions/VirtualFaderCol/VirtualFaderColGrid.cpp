#include "VirtualFaderColGrid.h"

LUMIVAR_IMPLEMENT_SINGLETON (VirtualFaderColGrid)

VirtualFaderColGrid::~VirtualFaderColGrid() = default;
