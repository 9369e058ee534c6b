// What answers an AdmobHelper operation that no activity answered (no JVM, or no such method):
// a host may stand in for the activity, e.g. the desktop with its own dialogs. The trace and
// the log lines stay as they are; the stand-in only adds the host's own answer.
#pragma once

#include <functional>

namespace velmora {

// Receives the Java method's name ("extiDialog", "shareFb", ...), on the game thread.
using ActivityStandIn = std::function<void(const char* java_method)>;

// Sets the stand-in; an empty one (the default) leaves unanswered calls unanswered.
void set_activity_stand_in(ActivityStandIn stand_in);

// Hands an unanswered call to the stand-in, if one is set.
void stand_in_for_activity(const char* java_method);

} // namespace velmora
