/*
 * Pays out an amount of money as a burst of coins that pop up, pause and fly to a counter. SetUp
 * and SetUpCredited both lead to StartFlight, which claims a flight slot, takes pieces from a
 * shared pool and gives each its share of the amount. Tick then moves each piece through its
 * phases until Land reports the share to the counter and the callback, and the last landing
 * finishes the flight. Several flights can run at once; pieces refer to theirs by index. The saved
 * total is raised at the start, while the counter holds the coins back until they land.
 */
#include "levelend/coin_particle_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "persistence/save_data_manager.h"
#include "platform/animation/clip_player.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/transform.h"
#include "platform/ui/rect_layout.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(CoinParticleSystem)

CoinParticleSystem* CoinParticleSystem::coinParticleSystem = nullptr;

namespace {
// A piece seen edge-on keeps this much of its width, so it never vanishes.
constexpr float kEdgeOnWidth = 0.15f;
}  // namespace

void CoinParticleSystem::Operations(OperationTable<CoinParticleSystem>& ops) {
  ops.Add("TestMoneyAddedCallback", &CoinParticleSystem::TestMoneyAddedCallback);
}

void CoinParticleSystem::CheckContent(std::vector<std::string>& problems) const {
  if (move_coin_duration <= 0.0f) problems.push_back("move_coin_duration must be above 0");
  if (delay_between_coins < 0.0f) problems.push_back("delay_between_coins must not be negative");
  if (start_positions.empty()) problems.push_back("start_positions needs at least one spot for the coins to pop up at");
}

void CoinParticleSystem::OnCreate() { coinParticleSystem = this; }

// Switching the object off ends the flights early, so a counter is not left holding back coins
// that will no longer land.
void CoinParticleSystem::OnDisable() { AbandonFlights(); }

// Each piece still under way hands its share to the counter at once. The callbacks of the flights
// are dropped without being called.
void CoinParticleSystem::AbandonFlights() {
  for (Piece& p : pieces_) {
    if (p.phase == Phase::idle) continue;
    const int index = p.flight;
    p.phase = Phase::idle;
    // TakeIdlePiece accepts only pieces with no flight, so clearing the phase alone would keep
    // this one out of the pool.
    p.flight = -1;
    HidePiece(p);
    if (index < 0 || std::size_t(index) >= flights_.size()) continue;
    Flight& flight = flights_[std::size_t(index)];
    if (flight.active && flight.holds_counter && flight.counter) flight.counter->CoinsLanded(p.transport.value);
  }
  for (Flight& flight : flights_) flight = Flight{};
}

void CoinParticleSystem::OnDestroy() {
  if (coinParticleSystem == this) coinParticleSystem = nullptr;
}

// The last piece carries the remainder, so the shares add up to the amount: 100 over 10 pieces
// gives nine of 100 / 9 = 11 and a last one of 1. An amount that divides evenly leaves the last
// piece worth 0, and 5 over 10 pieces puts all 5 on the last. A single piece takes everything,
// which also avoids dividing by zero.
int CoinParticleSystem::PieceValue(int amount, int pieces, int index) {
  if (pieces <= 1) return amount;
  const int shares = pieces - 1;
  return index < shares ? amount / shares : amount % shares;
}

int CoinParticleSystem::flights_in_progress() const {
  return int(std::count_if(flights_.begin(), flights_.end(), [](const Flight& f) { return f.active; }));
}

// Counts landed pieces of running flights only: with 3 landed in one and 1 in another the result
// is 4, and it drops when either finishes.
int CoinParticleSystem::track_progress() const {
  int landed = 0;
  for (const Flight& f : flights_) landed += f.active ? f.landed : 0;
  return landed;
}

// Adds the layout's anchored offset to the local position, so plain transforms and laid-out
// elements give points that can be compared.
glm::vec2 CoinParticleSystem::HolderPoint(const Transform& t) {
  glm::vec2 at(t.local_position().x, t.local_position().y);
  if (const RectLayout* rect = t.gameObject().GetComponent<RectLayout>()) at += rect->anchored_position;
  return at;
}

void CoinParticleSystem::PlaceTargetOn(Transform* destination) {
  if (!destination || !target) return;
  RectLayout* to = destination->gameObject().GetComponent<RectLayout>();
  RectLayout* mark = target->gameObject().GetComponent<RectLayout>();
  if (!to || !mark) return;
  const UiRect where = to->ScreenRect();
  // Tests for a rectangle with no width and no height; the target then stays where it was.
  if (where.size().x <= 0.0f && where.size().y <= 0.0f) return;  // not on a shown canvas
  // The pieces land on the coin icon at the counter's left end.
  mark->SetScreenPosition({where.min.x + 0.2f * where.size().x, where.center().y});
}

// Hides by scale and alpha and leaves the object active, so a pooled piece can be shown again just
// by growing it.
void CoinParticleSystem::HidePiece(Piece& piece) {
  if (piece.xf) piece.xf->SetLocalScale(glm::vec3(0.0f));
  if (piece.sparkle_clip) piece.sparkle_clip->Stop();
  if (piece.sparkle_picture) piece.sparkle_picture->color.a = 0.0f;
}

// Reuses the first finished slot before adding one. Slots are never removed, so the indices held
// by pieces stay valid, but adding one can move the vector and invalidate references into it.
int CoinParticleSystem::NewFlightSlot() {
  for (std::size_t i = 0; i < flights_.size(); ++i) {
    if (!flights_[i].active) return int(i);
  }
  flights_.emplace_back();
  return int(flights_.size()) - 1;
}

// Returns an index, not a reference, because adding a piece can move the whole pool. When no idle
// piece is left it copies the template, and -1 means there is no template or holder, or the copy
// failed.
int CoinParticleSystem::TakeIdlePiece() {
  // From the end of the pool backwards, as pieces are taken; a piece still
  // flying for another flight is never taken.
  for (std::size_t i = pieces_.size(); i-- > 0;) {
    Piece& p = pieces_[i];
    if (p.phase == Phase::idle && p.flight < 0 && p.transport.piece) return int(i);
  }
  if (!coin_template || !coins_holder) return -1;
  Piece p;
  GameObject* copy = world().Instantiate(*coin_template, coins_holder.get());
  if (!copy) return -1;
  p.transport.piece = copy;
  p.xf = &copy->transform();
  p.picture = copy->GetComponent<Image>();
  copy->SetActive(true);
  if (sparkle_particle_system) {
    if (GameObject* sparkle = world().Instantiate(*sparkle_particle_system, coins_holder.get())) {
      p.sparkle = sparkle;
      p.sparkle_picture = sparkle->GetComponent<Image>();
      p.sparkle_clip = sparkle->GetComponent<ClipPlayer>();
      sparkle->SetActive(true);
    }
  }
  HidePiece(p);
  pieces_.push_back(std::move(p));
  return int(pieces_.size()) - 1;
}

// A counter on the destination or above it wins; otherwise the current global one is used, which
// may be null.
MoneyCountDisplayWidget* CoinParticleSystem::CounterOf(Transform* destination) {
  MoneyCountDisplayWidget* counter =
      destination ? destination->gameObject().GetComponentInParent<MoneyCountDisplayWidget>(true) : nullptr;
  return counter ? counter : MoneyCountDisplayWidget::instance;
}

void CoinParticleSystem::CreditCoins(int amount, MoneyCountDisplayWidget* counter) {
  if (!counter) counter = MoneyCountDisplayWidget::instance;
  // Held back first, so the counter's change notice shows the old total.
  if (counter) counter->HoldBackArrivingCoins(amount);
  if (SaveDataManager* save = SaveDataManager::saveDataManager) {
    save->save_data.IncrementCoinCount(amount);
    // The new total is saved before any coin flies, so leaving in the middle of the animation does
    // not cost the player the money.
    save->saveGame();
    // The counter learns the new total now (it still shows the old one).
    if (counter) counter->UpdateMoneyCount(save->save_data.coin_count);
  } else {
    Log::Once("coin_flight.no_save", "CoinParticleSystem: no save manager is live; the coins are only shown");
  }
}

float CoinParticleSystem::SetUp(int amount, int coin_amount, MoneyAddedCallback moneyAddedCallback,
                                std::function<void()> animation_complete_callback, Camera* /*camera*/,
                                Transform* destination, bool auto_update) {
  // With auto_update the amount is added to the save here. Without it neither the save nor the
  // held-back count is touched, and landings only make the counter indicate that money came in.
  auto_update_money_save_data = auto_update;
  return StartFlight(amount, coin_amount, std::move(moneyAddedCallback), std::move(animation_complete_callback),
                     destination, auto_update ? Credit::now : Credit::none);
}

// For money that is already in the save: nothing is credited again, but each landing still
// releases its share on the counter. The caller must therefore have had the amount held back there
// beforehand.
float CoinParticleSystem::SetUpCredited(int amount, int coin_amount, MoneyAddedCallback moneyAddedCallback,
                                        std::function<void()> animation_complete_callback, Transform* destination) {
  return StartFlight(amount, coin_amount, std::move(moneyAddedCallback), std::move(animation_complete_callback),
                     destination, Credit::earlier);
}

float CoinParticleSystem::StartFlight(int amount, int coin_amount, MoneyAddedCallback moneyAddedCallback,
                                      std::function<void()> animation_complete_callback, Transform* destination,
                                      Credit credit) {
  coin_go_to_UI_pos = destination;
  gameObject().SetActive(true);
  // A negative count becomes 0 and takes the branch below that lands everything at once.
  coin_amount = std::max(coin_amount, 0);

  const int index = NewFlightSlot();
  Flight& flight = flights_[std::size_t(index)];
  // A reused slot still carries its old landed count, which would finish the new flight too early.
  flight = Flight{};
  flight.active = true;
  flight.amount = amount;
  flight.count = coin_amount;
  flight.money_added = std::move(moneyAddedCallback);
  flight.complete = std::move(animation_complete_callback);
  MoneyCountDisplayWidget* counter = CounterOf(destination);
  flight.counter = counter;

  if (credit == Credit::now) CreditCoins(amount, counter);
  // Set only when the amount is held back on an existing counter; it decides whether landings
  // release coins or merely indicate them.
  flight.holds_counter = credit != Credit::none && counter;
  if (coin_amount == 0) {
    // Nothing to fly: every coin is in at once.
    if (flight.holds_counter) counter->CoinsLanded(amount);
    FinishFlight(index);
    return 0.0f;
  }

  PlaceTargetOn(destination);
  // Pieces from this index on are created by this call; reused ones lie below it and skip the
  // sparkle warm-up.
  const std::size_t fresh_from = pieces_.size();
  RandomStream& random = world().random().Get("presentation");
  const double now = world().time().GameClock();
  for (int i = 0; i < coin_amount; ++i) {
    const int taken = TakeIdlePiece();
    if (taken < 0) {
      Log::Once("coin_flight.no_template", "CoinParticleSystem: no coin template to copy; the flight lands at once");
      // Nothing to show for the rest: their shares land now.
      for (int rest = i; rest < coin_amount; ++rest) {
        // The slot is looked up by index each time, and each remaining share is still released, so
        // the counter reaches the full amount.
        flights_[std::size_t(index)].landed += 1;
        if (flights_[std::size_t(index)].holds_counter && counter) {
          counter->CoinsLanded(PieceValue(amount, coin_amount, rest));
        }
      }
      FinishFlight(index);
      break;
    }
    Piece& p = pieces_[std::size_t(taken)];
    p.flight = index;
    p.transport.value = PieceValue(amount, coin_amount, i);
    p.phase = Phase::waiting;
    // Staggers the coins: at 0.1 s between coins the first has no delay and the fourth 0.3 s. Tick
    // applies this delay twice, before the coin appears and again before it takes off.
    p.delay = double(delay_between_coins) * i;
    p.phase_start = now;
    const Transform* spot = start_positions.empty()
                                ? nullptr
                                : start_positions[std::size_t(random.Range(0, int(start_positions.size())))].get();
    p.start = spot ? HolderPoint(*spot) : glm::vec2(0.0f);
    p.xf->SetLocalPosition(glm::vec3(p.start, 0.0f));
    // A random starting angle keeps the coins from turning in step.
    p.spin = float(random.Range(0, 360));
  }
  // New pieces' sparkles all play once, now, and stop: the animation pass
  // makes room for as many as may flare together while the coins fly.
  for (std::size_t i = fresh_from; i < pieces_.size(); ++i) {
    if (pieces_[i].sparkle_clip) pieces_[i].sparkle_clip->Play();
  }
  // Stopping needs a loop of its own: a Stop right after each Play would never have more than one
  // sparkle playing at a time.
  for (std::size_t i = fresh_from; i < pieces_.size(); ++i) {
    if (pieces_[i].sparkle_clip) pieces_[i].sparkle_clip->Stop();
    if (pieces_[i].sparkle_picture) pieces_[i].sparkle_picture->color.a = 0.0f;
  }
  // Covers the stagger only, so 5 coins at 0.1 s give 0.5. Growing, the second delay and the
  // flight come on top; the end itself is announced by the completion callback.
  return delay_between_coins * float(coin_amount);
}

void CoinParticleSystem::Spin(Piece& piece, float dt) {
  // The interface draws no rotation: a spin about y shows as the coin
  // turning edge-on and back.
  piece.spin = std::fmod(piece.spin + rotation_axis.y * dt, 360.0f);
}

// Each piece goes through waiting, sparkled, growing, pausing, flying and back to idle, with
// phase_start reset at each change so that times count from the start of the phase. The continue
// statements leave the switch and move on to the next piece.
void CoinParticleSystem::Tick() {
  if (pieces_.empty()) return;
  const double now = world().time().GameClock();
  const float dt = world().time().FrameTime();
  // Read afresh each frame from the one target that all flights share, so coins already in the air
  // head for wherever it is now.
  const glm::vec2 goal = target ? HolderPoint(*target) : glm::vec2(0.0f);
  for (Piece& p : pieces_) {
    if (p.phase == Phase::idle) continue;
    GameObject* piece = p.transport.piece.get();
    if (!piece) {
      p.phase = Phase::idle;
      continue;
    }
    Spin(p, dt);
    // The width follows the cosine of the spin: 60 degrees gives 0.5, while 90 degrees would give
    // 0 and is held at 0.15.
    float width = std::max(std::abs(std::cos(glm::radians(p.spin))), kEdgeOnWidth);
    switch (p.phase) {
      case Phase::waiting:
        if (now - p.phase_start < p.delay) continue;
        if (GameObject* sparkle = p.sparkle.get()) {
          sparkle->transform().SetLocalPosition(glm::vec3(p.start, 0.0f));
          if (p.sparkle_clip) p.sparkle_clip->Play();  // it flares from alpha 1
        }
        p.phase = Phase::sparkled;
        p.phase_start = now;
        continue;
      // Lasts a single frame, so the sparkle starts one frame before the coin begins to grow.
      case Phase::sparkled:
        p.phase = Phase::growing;
        p.phase_start = now;
        [[fallthrough]];
      case Phase::growing: {
        const float t = float(std::min((now - p.phase_start) / double(kGrowSeconds), 1.0));
        const float s = grow_animation_curve.Evaluate(t);
        // Only x is narrowed by the spin; y keeps the true size, and the later phases read it from
        // there.
        p.xf->SetLocalScale({s * width, s, s});
        if (t >= 1.0f) {
          p.phase = Phase::pausing;
          p.phase_start = now;
        }
        continue;
      }
      case Phase::pausing:
        // Rebuilds x from y instead of from the previous x, which would multiply the narrowing
        // frame after frame until the coin was gone.
        p.xf->SetLocalScale({p.xf->local_scale().y * width, p.xf->local_scale().y, p.xf->local_scale().z});
        // The second use of the delay: with 0.1 s between coins they appear 0.1 s apart but take
        // off 0.2 s apart.
        if (now - p.phase_start < p.delay) continue;
        p.xf->SetLocalPosition(glm::vec3(p.start, 0.0f));
        p.scale_at_flight = glm::vec3(p.xf->local_scale().y);
        p.phase = Phase::flying;
        p.phase_start = now;
        [[fallthrough]];
      case Phase::flying: {
        // A duration of 0 or less counts as finished, which avoids the division and lands the coin
        // in this same frame.
        const float t = move_coin_duration > 0.0f ? float((now - p.phase_start) / double(move_coin_duration)) : 1.0f;
        const float along = std::clamp(t, 0.0f, 1.0f);
        const glm::vec2 at = p.start + (goal - p.start) * along;
        p.xf->SetLocalPosition(glm::vec3(at, 0.0f));
        // The size change takes the first quarter of the flight: at t = 0.125 it is half done, and
        // from t = 0.25 the coin keeps its landed scale.
        const float shrink = std::clamp(4.0f * t, 0.0f, 1.0f);
        const glm::vec3 s = p.scale_at_flight + (kLandedScale - p.scale_at_flight) * shrink;
        p.xf->SetLocalScale({s.x * width, s.y, s.z});
        if (t >= 1.0f) Land(p);
        continue;
      }
      case Phase::idle:
        continue;
    }
  }
}

void CoinParticleSystem::Land(Piece& piece) {
  piece.phase = Phase::idle;
  HidePiece(piece);
  const int index = piece.flight;
  // The piece is idle and detached before the counter and callback hear of it, so a flight started
  // from the callback can already take it.
  piece.flight = -1;
  if (index < 0 || std::size_t(index) >= flights_.size()) return;
  Flight& flight = flights_[std::size_t(index)];
  if (!flight.active) return;
  flight.landed += 1;
  if (flight.holds_counter) {
    // Releases exactly this piece's share of the held-back amount, so the counter climbs coin by
    // coin.
    if (MoneyCountDisplayWidget* counter = flight.counter.get()) counter->CoinsLanded(piece.transport.value);
  } else if (MoneyCountDisplayWidget* counter = flight.counter.get()) {
    counter->IndicateMoneyAdded();
  }
  if (flight.money_added) flight.money_added(float(piece.transport.value));
  // The callback may have started another flight: look the slot up again.
  if (flights_[std::size_t(index)].landed >= flights_[std::size_t(index)].count) FinishFlight(index);
}

void CoinParticleSystem::FinishFlight(int index) {
  Flight& flight = flights_[std::size_t(index)];
  if (!flight.active) return;
  // The slot is freed and the callback moved out before it is called. The callback may start a new
  // flight in this very slot, and clearing the fields afterwards would wipe that flight.
  flight.active = false;
  std::function<void()> complete = std::move(flight.complete);
  flight.money_added = nullptr;
  flight.complete = nullptr;
  flight.counter = nullptr;
  if (complete) complete();
}

void CoinParticleSystem::TestMoneyAddedCallback(float /*amount*/) {
  if (MoneyCountDisplayWidget* counter = MoneyCountDisplayWidget::instance) counter->IndicateMoneyAdded();
}

}  // namespace lumi
