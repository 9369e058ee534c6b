// Music and effects through the browser's Web Audio.
#pragma once

#include "engine/audio.h"

#include <memory>

namespace engine {

// An audio backend on Web Audio: the browser decodes each file (MP3, WAV) once and keeps it;
// the background track and the effects have a gain each. Browsers hold a page's audio until
// its first touch, click or key: what starts before then is heard from that moment (the
// looping music), or not at all (effects already over). A missing file logs
// "missing asset: NAME" once per name and is silent. Never null.
std::unique_ptr<Audio> make_web_audio();

} // namespace engine
