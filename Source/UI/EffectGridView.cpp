#include "EffectGridView.h"

LUMIVAR_IMPLEMENT_SINGLETON (EffectGridView)

EffectGridView::EffectGridView() : RunningSourceGridView ("Effect", "effect") {}

EffectGridView::~EffectGridView() = default;
