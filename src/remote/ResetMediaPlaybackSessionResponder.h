#pragma once

#include "remote/ContextResponder.h"

// A deleted playback position: the song or video back, whatever the reply holds (an empty
// reply included); a failure gives the errors and the node.
using ResetMediaPlaybackSessionResponder =
    ContextResponder<IMarvoss::MediaSuccess, IMarvoss::MediaFault, IMarvoss::MediaPtr>;
