// Arguments of a failed load or show: the network's message.
#pragma once
#include <string>

namespace ads {

struct AdErrorEventArgs {
    std::string Message;
};

}  // namespace ads
