#include "EffectGridView.h"

LUMIVAR_IMPLEMENT_SINGLETON (EffectGridView)

EffectGridView::~EffectGridView() = default;
