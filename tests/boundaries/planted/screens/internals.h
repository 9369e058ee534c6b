// Planted breaches: the engine's private headers, the host's and the tests'.
#pragma once
#include "engine/core/scheduler.h"
#include "gles3_renderer.h"
#include "engine/no_such_header.h"
#include "desktop/host.h"
#include "engine/node.h"
#include "bridge/AdmobHelper.h"
