// Arguments of an advert event that carries nothing (loaded, opening, closed).
#pragma once

namespace ads {

struct EventArgs {};

}  // namespace ads
