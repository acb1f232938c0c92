// A request to load an advert. The game sends a plain one: AdRequest::Builder().Build().
#pragma once

namespace ads {

class AdRequest {
public:
    class Builder {
    public:
        AdRequest Build() const { return AdRequest(); }
    };

private:
    AdRequest() = default;
};

}  // namespace ads
