// The coin flight: a grant of coins shown as coin pieces that pop up over the
// screen, grow, and fly one after the other into the coin counter, which
// counts up as each lands. The rewards screen, the chests (and later the
// store and the home) each own one.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/animation/clip_player.h"
#include "platform/animation/curve.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "store/money_count_display_widget.h"

namespace lumi {

class Camera;

// One pooled piece and the share of its flight's coins it carries.
struct MoneyTransport {
  Ref<GameObject> piece;
  int value = 0;
};

// Where the coins go and when: the whole grant is added to the save data
// and the save file written the moment the flight starts (with
// `auto_update_money_save_data`), so nothing a player does mid-flight —
// closing the screen, leaving the game — loses or doubles a coin. The
// pieces are the show: the destination's counter holds the flying coins
// back and counts up from the old total by each piece's share as it lands.
// Flights may overlap (several chests opening at once); each keeps its own
// amount, pieces and callbacks.
//
// A flight of n pieces: pieces 0 … n−2 carry truncate(amount / (n − 1)),
// the last amount mod (n − 1), so the shares add up to the amount; one
// piece carries it all; none completes at once. Piece i waits 0.02 × i s,
// sparkles, grows for 1 s along the growth curve, waits 0.02 × i s more and
// flies for 0.2 s to the target, shrinking to half size; it lands about
// 1.2 s + 0.04 × i s after the start.
//
// Fields (paths below this object). Pieces, spots and the target hang from
// the middle of `coins_holder` (a RectLayout anchored at its centre), so
// their positions are offsets from there in its units:
//   "coin_template": "coin",          an inactive coin piece to copy
//   "coins_holder": "",               parent of the pieces and sparkles
//   "target": "target",               where pieces land; moved onto the
//                                     destination at each start when one is
//                                     given
//   "start_positions": ["spots/a", …],
//   "grow_animation_curve": {"keys": [[0, 0.5], [0.3, 1.3], [1, 1]]},
//   "sparkle_particle_system": "sparkle",   an inactive sparkle to copy
//   "move_coin_duration": 0.2, "delay_between_coins": 0.02,
//   "rotation_axis": [0, 180, 0]      degrees a second about each axis; a
//                                     spin about y shows as the coin
//                                     turning edge-on
class CoinParticleSystem : public Component {
  LUMI_COMPONENT(CoinParticleSystem)
 public:
  using MoneyAddedCallback = std::function<void(float amount)>;

  // The last one created.
  static CoinParticleSystem* coinParticleSystem;

  Ref<GameObject> coin_template;
  Ref<Transform> coins_holder;
  Ref<Transform> target;
  std::vector<Ref<Transform>> start_positions;
  Curve grow_animation_curve = Curve::FromPoints({{0.0f, 0.5f}, {0.3f, 1.3f}, {1.0f, 1.0f}});
  Ref<GameObject> sparkle_particle_system;
  float move_coin_duration = 0.2f;
  float delay_between_coins = 0.02f;
  glm::vec3 rotation_axis{0.0f, 180.0f, 0.0f};
  bool auto_update_money_save_data = true;
  // The destination of the last flight (the counter's text).
  Ref<Transform> coin_go_to_UI_pos;

  template <class V>
  void Fields(V& v) {
    v("coin_template", coin_template, kFieldRequired);
    v("coins_holder", coins_holder, kFieldRequired);
    v("target", target, kFieldRequired);
    v("start_positions", start_positions);
    v("grow_animation_curve", grow_animation_curve);
    v("sparkle_particle_system", sparkle_particle_system);
    v("move_coin_duration", move_coin_duration);
    v("delay_between_coins", delay_between_coins);
    v("rotation_axis", rotation_axis);
    v("auto_update_money_save_data", auto_update_money_save_data);
  }
  static void Operations(OperationTable<CoinParticleSystem>& ops);
  void CheckContent(std::vector<std::string>& problems) const override;

  static constexpr float kGrowSeconds = 1.0f;
  static constexpr glm::vec3 kLandedScale{0.5f, 0.5f, 0.5f};

  // Starts a flight of `amount` coins in `coin_amount` pieces to
  // `destination` (its counter counts them in; the global counter when
  // null). `moneyAddedCallback` hears each piece's share as it lands,
  // `animation_complete_callback` once when the last has landed. Returns the
  // stagger, `delay_between_coins` × `coin_amount` seconds. The camera is
  // not needed by an interface flight and may be null.
  float SetUp(int amount, int coin_amount, MoneyAddedCallback moneyAddedCallback,
              std::function<void()> animation_complete_callback, Camera* camera, Transform* destination,
              bool auto_update_money_save_data);
  // Coins decided before their flight can start (a chest's prize, shown
  // once the lid is open): `amount` is added to the save data and saved now,
  // and `counter` (the global one when null) holds them back until a flight
  // started with `SetUpCredited` counts them in.
  static void CreditCoins(int amount, MoneyCountDisplayWidget* counter);
  float SetUpCredited(int amount, int coin_amount, MoneyAddedCallback moneyAddedCallback,
                      std::function<void()> animation_complete_callback, Transform* destination);
  // The counter a flight to `destination` counts into: the destination's
  // own, else the global one.
  static MoneyCountDisplayWidget* CounterOf(Transform* destination);
  // A test hook: the counter plays its money-added animation.
  void TestMoneyAddedCallback(float amount);

  // The shares of a flight, piece by piece (they add up to `amount`).
  static int PieceValue(int amount, int pieces, int index);

  // Flights under way, and pieces in the pool.
  int flights_in_progress() const;
  int pool_size() const { return int(pieces_.size()); }
  // Pieces of the flights under way that have landed.
  int track_progress() const;

  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Tick() override;

 private:
  enum class Credit { now, earlier, none };
  float StartFlight(int amount, int coin_amount, MoneyAddedCallback moneyAddedCallback,
                    std::function<void()> animation_complete_callback, Transform* destination, Credit credit);
  // A switched-off flight ends where it is: its pieces go and the counter
  // shows every coin (they are all in the save already); no callback comes.
  void AbandonFlights();
  enum class Phase { idle, waiting, sparkled, growing, pausing, flying };
  // A pooled piece stays active and enabled for the life of the scene and
  // hides at scale 0 (its sparkle at alpha 0), so reusing it wakes nothing:
  // no component starts again and nothing is allocated while coins fly.
  struct Piece {
    MoneyTransport transport;
    Ref<Transform> xf;
    Ref<Image> picture;
    Ref<GameObject> sparkle;
    Ref<Image> sparkle_picture;
    Ref<ClipPlayer> sparkle_clip;
    Phase phase = Phase::idle;
    int flight = -1;
    double phase_start = 0;
    double delay = 0;
    glm::vec2 start{0.0f};
    glm::vec3 scale_at_flight{1.0f};
    float spin = 0;
  };
  struct Flight {
    bool active = false;
    int amount = 0;
    int count = 0;
    int landed = 0;
    MoneyAddedCallback money_added;
    std::function<void()> complete;
    Ref<MoneyCountDisplayWidget> counter;
    bool holds_counter = false;
  };

  int TakeIdlePiece();
  int NewFlightSlot();
  void Land(Piece& piece);
  void FinishFlight(int index);
  void PlaceTargetOn(Transform* destination);
  static void HidePiece(Piece& piece);
  void Spin(Piece& piece, float dt);
  static glm::vec2 HolderPoint(const Transform& t);

  std::vector<Piece> pieces_;
  std::vector<Flight> flights_;
};

}  // namespace lumi
