#include "MapperGridView.h"

LUMIVAR_IMPLEMENT_SINGLETON (MapperGridView)

MapperGridView::~MapperGridView() = default;
