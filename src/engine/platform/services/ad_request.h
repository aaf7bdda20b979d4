#pragma once
// AdRequest: what the game asks of the banner and interstitial network when it loads an ad.
// The game only ever builds an empty one; keywords are kept for completeness of the interface.
#include <string>
#include <vector>

namespace kb {

struct AdRequest {
  std::vector<std::string> keywords;
  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& addKeyword(std::string k) {
    request_.keywords.push_back(std::move(k));
    return *this;
  }
  AdRequest build() const { return request_; }

 private:
  AdRequest request_;
};

// The network's banner sizes and positions.
enum class AdSize { Banner, LargeBanner, SmartBanner };
enum class AdPosition { Top, Bottom };

}  // namespace kb
