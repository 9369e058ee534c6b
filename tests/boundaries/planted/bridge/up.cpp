// Planted breach: the bridge reaching up into app/.
#include "app/globals.h"
#include <jni.h>
