// The long run: the game plays level after level from one boot, as a player
// would in a long sitting, and reports its resident memory as it goes.
//
//   lumi_soak [--levels N] [--report FILE] [--log FILE] [--no-memory-check]
//
// The autoplay driver plays each level to its end and through the screens
// after it, as a player taps them: the rewards screen (a multiplier video
// when one is offered, else the plain collect), the reward reveal, the
// chests, the next-level button; a lost level's failure screen and its
// retry. Most levels it plays for the build the level asks for, every
// fourth against it. Along the way the harness kills the Lumi on the track
// (the continue offer then revives her, skips the level or starts it again,
// in turn), restarts a level mid-run, and has adverts shown with every
// outcome the local SDK can give (rewarded, closed early, failed,
// unavailable, and interstitials shown, closed, failed).
//
// Exit 0 when every level was played to a win or a loss and memory after
// the warm-up grew by less than 2 MB (unless --no-memory-check); 1
// otherwise, with the reason.
#include <fmt/format.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "flow/assets_manager.h"
#include "flow/game_manager.h"
#include "flow/game_play_manager.h"
#include "frontend/autoplay.h"
#include "persistence/save_data_manager.h"
#include "platform/log.h"
#include "platform/sdk/local_sdks.h"
#include "platform/sdk/sdks.h"
#include "platform/test_hooks.h"
#include "platform/world.h"
#include "support/test_support.h"

namespace lumi {
namespace {

long ResidentKilobytes() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// What the allocator has handed out and not had back.
long HeapKilobytes() { return long(mallinfo2().uordblks / 1024); }

struct Sample {
  int level;
  long kilobytes;
  long heap_kilobytes;
};

// What happens in a level besides the run: chosen by its number, so every
// kind comes round again and again.
enum class Event { none, death, restart, rewarded_advert, interstitial };

Event EventOf(int level) {
  switch (level % 10) {
    case 3: return Event::death;
    case 6: return Event::restart;
    case 1:
    case 8: return Event::rewarded_advert;
    case 5: return Event::interstitial;
    default: return Event::none;
  }
}

void Configure(World& world, int level) {
  LocalSdkSettings s;
  s.ready_delay_seconds = 0;
  s.advert_seconds = 0.5;
  s.closed_early_seconds = 0.25;
  const RewardedOutcome rewarded[] = {RewardedOutcome::rewarded, RewardedOutcome::closed_early,
                                      RewardedOutcome::failed, RewardedOutcome::unavailable};
  const InterstitialOutcome interstitial[] = {InterstitialOutcome::shown, InterstitialOutcome::closed_early,
                                              InterstitialOutcome::failed, InterstitialOutcome::unavailable};
  s.rewarded.outcome = rewarded[(level / 10) % 4];
  s.rewarded.available = s.rewarded.outcome != RewardedOutcome::unavailable;
  s.interstitial.outcome = interstitial[(level / 10) % 4];
  s.interstitial.ready = s.interstitial.outcome != InterstitialOutcome::unavailable;
  world.Service<Sdks>().local().Configure(s);
}

}  // namespace
}  // namespace lumi

int main(int argc, char** argv) {
  using namespace lumi;
  int levels = 300;
  std::string report_path, log_path;
  bool memory_check = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--levels") == 0 && i + 1 < argc) {
      levels = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--report") == 0 && i + 1 < argc) {
      report_path = argv[++i];
    } else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
      log_path = argv[++i];
    } else if (std::strcmp(argv[i], "--no-memory-check") == 0) {
      // Under AddressSanitizer freed memory waits in its quarantine, so
      // resident memory climbs by design there.
      memory_check = false;
    } else {
      std::fprintf(stderr, "usage: lumi_soak [--levels N] [--report FILE] [--log FILE] [--no-memory-check]\n");
      return 2;
    }
  }
  Log::SetStream(LogStream::none);
  if (!log_path.empty()) Log::SetFile(log_path);
  int won = 0, lost = 0;
  const auto observer = Log::AddObserver([&](std::string_view line) {
    if (line.find("Autoplay: level ") == std::string_view::npos) return;
    if (line.find("is over (won") != std::string_view::npos) ++won;
    if (line.find("is over (lost)") != std::string_view::npos) ++lost;
  });
  std::vector<Sample> samples;
  std::string failure;
  int played = 0;
  {
    test::TestWorld w;
    World& world = *w;
    Configure(world, 0);
    if (!world.LoadSceneNow("_index", LoadSceneMode::replace)) {
      std::fprintf(stderr, "lumi_soak: the boot scene does not load\n");
      return 1;
    }
    constexpr int kFramesALevel = 60 * 240;
    const AutoplayContinue continues[] = {AutoplayContinue::revive, AutoplayContinue::skip,
                                          AutoplayContinue::no_thanks};
    for (int level = 0; level < levels && failure.empty(); ++level) {
      Configure(world, level);
      AutoplayOptions options;
      options.mode = level % 4 == 3 ? AutoplayMode::bad : AutoplayMode::good;
      options.continue_choice = continues[(level / 10) % 3];
      const Event event = EventOf(level);
      bool event_done = false;
      auto driver = std::make_unique<AutoplayDriver>(world, options);
      int frame = 0;
      for (; frame < kFramesALevel && !driver->finished() && driver->failure().empty(); ++frame) {
        driver->Step();
        w.Frames(1);
        // Eight seconds into the level's run, its event.
        const GamePlayManager* game = GamePlayManager::instance;
        if (event_done || !game || !game->run_started() || frame < 60 * 8) continue;
        event_done = true;
        std::string error;
        TestHooks& hooks = world.Service<TestHooks>();
        switch (event) {
          // The continue offer opens; the driver answers it.
          case Event::death: hooks.Run("death", {}, error); break;
          case Event::restart:
            if (AssetsManager::MyAssets && AssetsManager::MyAssets->gameManager) {
              AssetsManager::MyAssets->gameManager->RestartClicked();
            }
            driver = std::make_unique<AutoplayDriver>(world, options);
            break;
          case Event::rewarded_advert: hooks.Run("show_rewarded_video", EventArg{std::string("Revive")}, error); break;
          case Event::interstitial: hooks.Run("show_interstitial", EventArg{std::string("Restart_Level")}, error); break;
          case Event::none: break;
        }
      }
      if (!driver->failure().empty()) {
        failure = fmt::format("level {}: the autoplay gave up: {}", level + 1, driver->failure());
        break;
      }
      if (!driver->finished()) {
        failure = fmt::format("level {}: not over within {} frames", level + 1, kFramesALevel);
        break;
      }
      ++played;
      if ((level + 1) % 10 == 0 || level == 0) samples.push_back({level + 1, ResidentKilobytes(), HeapKilobytes()});
    }
    if (SaveDataManager* save = SaveDataManager::saveDataManager) {
      std::printf("the save holds %d levels passed and %d coins\n", save->save_data.fake_current_level_index,
                  save->save_data.coin_count);
    }
  }
  Log::RemoveObserver(observer);
  // Warm-up: the first 30 levels fill the caches (each shipped level's
  // content and shaders of text) once.
  long base = -1, peak = -1;
  for (const Sample& s : samples) {
    if (s.level == 30) base = s.kilobytes;
    if (s.level >= 30) peak = std::max(peak, s.kilobytes);
  }
  std::string report = "level  resident memory (KB)  heap in use (KB)\n";
  for (const Sample& s : samples) report += fmt::format("{:5d}  {:20d}  {:16d}\n", s.level, s.kilobytes, s.heap_kilobytes);
  if (base >= 0) {
    report += fmt::format("growth after the warm-up (level 30 to the peak): {} KB\n", peak - base);
  }
  std::fputs(report.c_str(), stdout);
  if (!report_path.empty()) std::ofstream(report_path) << report;
  std::printf("%d of %d levels played (%d won, %d lost)\n", played, levels, won, lost);
  if (failure.empty() && won + lost != played) {
    failure = fmt::format("{} levels played but {} ended won or lost", played, won + lost);
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "lumi_soak: %s\n", failure.c_str());
    return 1;
  }
  if (memory_check && base >= 0 && peak - base >= 2048) {
    std::fprintf(stderr, "lumi_soak: resident memory grew by %ld KB after the warm-up\n", peak - base);
    return 1;
  }
  return 0;
}
