#include "desktop/tour.h"

// Design points, origin bottom left, where things are drawn. Every screen's layer is squashed
// to 0.85 about y 512, so the chooser's Next button at layer height 220 is touched at
// 512 + (220 - 512) * 0.85 = 264, a picture's middle around 650, the title's Play (layer 200)
// at 247 and the photo view's camera (layer 750) at 714.
const char* tour_script() {
    return R"(# title
wait 1.5
screenshot title.png
# play: to the chooser
tap 384 247
wait 1.0
screenshot chooser.png
# page 1: the spa
tap 384 650
wait 1.5
screenshot spa.png
key back
wait 0.5
# page 2: makeup
tap 700 264
wait 0.8
tap 384 650
wait 1.5
screenshot makeup.png
key back
wait 0.5
# page 3: dress-up
tap 700 264
wait 0.8
tap 700 264
wait 0.8
tap 384 650
wait 1.5
screenshot dressup.png
key back
wait 0.5
# page 4: the photo view, then the camera and its popup
tap 700 264
wait 0.8
tap 700 264
wait 0.8
tap 700 264
wait 0.8
tap 384 650
wait 1.5
screenshot photo.png
tap 85 714
wait 2.5
screenshot popup.png
)";
}
