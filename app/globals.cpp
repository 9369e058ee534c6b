/*
 * Defines the state value that screens share, its reset, and the counter that paces the
 * full-screen advertisement.
 */
#include "app/globals.h"

#include "bridge/AdmobHelper.h"

SharedState shared_state;

// From 0, the 16th call shows the first advertisement; the counter is then left at 1, so later
// ones come every 15 calls.
void advance_FullScreen_ad() {
    if (FullScreen_ad == 15) {
        FullScreen_ad = 0;
        AdmobHelper::AppLovin_FullAd();
    }
    FullScreen_ad = FullScreen_ad + 1;
}

void reset_shared_state() {
    shared_state = SharedState();
}
