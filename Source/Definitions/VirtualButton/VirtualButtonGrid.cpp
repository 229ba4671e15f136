#include "VirtualButtonGrid.h"

LUMIVAR_IMPLEMENT_SINGLETON (VirtualButtonGrid)

VirtualButtonGrid::~VirtualButtonGrid() = default;
