// What a rewarded advert grants when the user has watched it: a type and an amount.
#pragma once
#include <string>

namespace ads {

struct Reward {
    std::string Type;
    double Amount = 0;
};

}  // namespace ads
