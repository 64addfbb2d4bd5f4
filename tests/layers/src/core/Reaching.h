// A core header that reaches the application layer: the layer check must name it.
#pragma once

#include "app/AppDelegate.h"
#include "core/Clock.h"
