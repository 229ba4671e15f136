#include "Assistant.h"

LUMIVAR_IMPLEMENT_SINGLETON (Assistant)

Assistant::Assistant()
    : BaseItem ("Deriroz Irevirur Uruvivu Vudivized", true)
{
    removableByUser = false;
}

Assistant::~Assistant() = default;
