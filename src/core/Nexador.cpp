#include "core/Nexador.h"

Nexador& Nexador::shared()
{
    static Nexador locator;
    return locator;
}
