#include "Encoders.h"

LUMIVAR_IMPLEMENT_SINGLETON (Encoders)

Encoders::Encoders()
    : ControllableContainer ("Encoders")
{
}

Encoders::~Encoders() = default;
