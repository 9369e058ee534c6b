// Planted breaches: the engine's private headers, the host's and the tests'.
#pragma once
#include "bridge/AdmobHelper.h"
#include "desktop/host.h"
#include "engine/core/scheduler.h"
#include "engine/no_such_header.h"
#include "engine/node.h"
#include "gles3_renderer.h"
