/*
 * Keeps one process-wide callback, empty until set; setting it replaces the previous one, and
 * calls are dropped while it is empty.
 */
#include "bridge/stand_in.h"

#include <utility>

namespace velmora {
namespace {

ActivityStandIn& the_stand_in() {
    static ActivityStandIn stand_in;
    return stand_in;
}

} // namespace

void set_activity_stand_in(ActivityStandIn stand_in) {
    the_stand_in() = std::move(stand_in);
}

void stand_in_for_activity(const char* java_method) {
    if (the_stand_in())
        the_stand_in()(java_method);
}

} // namespace velmora
