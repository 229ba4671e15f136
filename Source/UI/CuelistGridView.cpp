#include "CuelistGridView.h"

LUMIVAR_IMPLEMENT_SINGLETON (CuelistGridView)

CuelistGridView::~CuelistGridView() = default;
