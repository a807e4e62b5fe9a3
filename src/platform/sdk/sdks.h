// The SDKs the game talks to, as one engine service: game code asks
// `world.Service<Sdks>()` for the publishing, ad-mediation and analytics
// interfaces and never learns which implementation answers. On the desktop
// and headless that is the local one (`LocalSdks`), whose settings and
// advert overlay the front ends reach through `local()`.
#pragma once

#include <memory>

#include "platform/sdk/local_sdks.h"
#include "platform/world.h"

namespace lumi {

class Sdks final : public WorldService {
 public:
  explicit Sdks(World& world) : local_(std::make_unique<LocalSdks>(world)) {}
  PublishingSdk& publishing() { return *local_; }
  AdMediation& ad_mediation() { return *local_; }
  AnalyticsSdk& analytics() { return *local_; }
  LocalSdks& local() { return *local_; }

 private:
  std::unique_ptr<LocalSdks> local_;
};

}  // namespace lumi
