/*
 * Runs a particle effect without drawing it. Play starts a cycle, and each Simulate step ages and
 * moves the living particles, removes the expired ones, then walks the cycle to spawn what bursts
 * and rate owe. Emit spawns outside that cycle. Both routes end in Spawn, which enforces the
 * particle limit, and both wake the emitter in the render world, where it must be registered while
 * enabled.
 */
#include "platform/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/render_world.h"
#include "platform/world.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(ParticleEmitter)

namespace {
constexpr float kGravity = 9.81f;
// A frame this long has stalled; the cycle does not try to catch up more.
constexpr int kMaxCyclesPerStep = 64;

// A reversed range collapses to its first number: [2, 1] always draws from 2 to 2.
float InRange(RandomStream& random, const glm::vec2& range) {
  return random.Range(range.x, std::max(range.x, range.y));
}
}  // namespace

void ParticleEmitter::Operations(OperationTable<ParticleEmitter>& ops) {
  ops.Add("Play", &ParticleEmitter::Play);
  ops.Add("Stop", &ParticleEmitter::Stop);
  ops.Add("Clear", &ParticleEmitter::Clear);
  ops.Add("Emit", &ParticleEmitter::Emit);
}

void ParticleEmitter::CheckContent(std::vector<std::string>& problems) const {
  if (duration < 0) problems.push_back("\"duration\" is 0 or more seconds");
  if (rate < 0) problems.push_back("\"rate\" is 0 or more particles a second");
  if (max_particles < 0) problems.push_back("\"max_particles\" is 0 or more");
  for (const auto& [name, range] :
       {std::pair<const char*, glm::vec2>{"lifetime", lifetime}, {"speed", speed}, {"size", size}}) {
    if (range.x > range.y) problems.push_back(fmt::format("\"{}\" is [least, most]", name));
  }
  if (lifetime.x <= 0) problems.push_back("a particle lives more than 0 seconds");
  for (const ParticleBurst& b : bursts) {
    // A burst exactly at the end is reported as well, since Simulate fires only times before it:
    // with a duration of 1, a burst at 1 would not fire.
    if (b.count < 0 || b.time < 0 || (duration > 0 && b.time >= duration)) {
      problems.push_back(
          fmt::format("a burst of {} at {} s is not within the cycle of {} s", b.count, b.time, duration));
    }
  }
}

void ParticleEmitter::OnEnable() {
  // Registered before Play, because Play wakes this emitter in the render world.
  world().Service<RenderWorld>().Add(*this);
  if (play_on_awake) Play();
}

void ParticleEmitter::OnDisable() {
  emitting_ = false;
  particles_.clear();
  world().Service<RenderWorld>().Remove(*this);
}

void ParticleEmitter::Wake() { world().Service<RenderWorld>().Wake(*this); }

void ParticleEmitter::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Once(fmt::format("particles-inactive:{}", gameObject().Path()),
              fmt::format("ParticleEmitter.Play on {}: the emitter is not active", gameObject().Path()));
    return;
  }
  emitting_ = true;
  // Back to 0 so that bursts at time 0 fire again; the fraction owed from an earlier run is
  // dropped.
  cycle_time_ = 0.0f;
  rate_carry_ = 0.0f;
  Wake();
}

void ParticleEmitter::Stop() { emitting_ = false; }

void ParticleEmitter::Clear() { particles_.clear(); }

void ParticleEmitter::Emit(int count) {
  if (!IsActiveAndEnabled() || count <= 0) return;
  Spawn(count);
  Wake();
}

float ParticleEmitter::FrameDelta() const {
  const Time& t = world().time();
  return real_time ? t.RealFrameTime() : t.FrameTime();
}

void ParticleEmitter::Spawn(int count) {
  RandomStream& random = world().random().Get("presentation");
  const Transform& t = transform();
  // Drawing the cosine evenly, rather than the angle, spreads directions evenly over the cone
  // instead of crowding them at its axis. 0 degrees gives 1, straight up; 180 gives -1, the full
  // sphere.
  const float cos_spread = std::cos(glm::radians(std::clamp(spread_angle, 0.0f, 180.0f)));
  // Particles over the limit are dropped, not queued: with 990 alive of 1000, a burst of 30 makes
  // 10.
  count = std::min(count, std::max(0, max_particles - int(particles_.size())));
  for (int i = 0; i < count; ++i) {
    // Always the same number of draws per particle, so one change of a
    // range never shifts the particles after it.
    float cos_theta = random.Range(cos_spread, 1.0f);
    float phi = random.Range(0.0f, glm::two_pi<float>());
    float r_cos = random.Range(-1.0f, 1.0f);
    float r_phi = random.Range(0.0f, glm::two_pi<float>());
    // The cube root fills the sphere evenly by volume: a draw of 0.125 lands at half the radius,
    // which encloses an eighth of the volume.
    float r_len = std::cbrt(random.Value()) * emit_radius;
    Particle p;
    // Kept above zero because SizeOf and ColorOf divide by it.
    p.lifetime = std::max(1e-3f, InRange(random, lifetime));
    p.start_size = InRange(random, size);
    float particle_speed = InRange(random, speed);

    // Rounding could push the difference just below zero, and the root would then be NaN.
    float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
    glm::vec3 dir(sin_theta * std::cos(phi), cos_theta, sin_theta * std::sin(phi));
    float r_sin = std::sqrt(std::max(0.0f, 1.0f - r_cos * r_cos));
    glm::vec3 offset = glm::vec3(r_sin * std::cos(r_phi), r_cos, r_sin * std::sin(r_phi)) * r_len;
    // World particles take the emitter's position and rotation once, at birth, but not its scale.
    // Local ones stay untransformed until WorldPosition applies the current transform.
    if (world_space) {
      p.position = t.Position() + t.Rotation() * offset;
      p.velocity = t.Rotation() * dir * particle_speed;
    } else {
      p.position = offset;
      p.velocity = dir * particle_speed;
    }
    particles_.push_back(p);
  }
}

void ParticleEmitter::Simulate(float dt) {
  dt = std::max(0.0f, dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= kGravity * gravity * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before any spawning, so their places are free under the limit in this
  // same step.
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  if (!emitting_) return;
  // A duration of 0 means one endless cycle: the time keeps growing and each burst fires at most
  // once per Play.
  const float cycle = std::max(0.0f, duration);
  float from = cycle_time_;
  float remaining = dt;
  for (int pass = 0; pass < kMaxCyclesPerStep; ++pass) {
    float to = from + remaining;
    float end = cycle > 0.0f ? std::min(to, cycle) : to;
    for (const ParticleBurst& b : bursts) {
      // The start is included and the end is not, so a burst on the border of two steps fires
      // once.
      if (b.time >= from && b.time < end) Spawn(b.count);
    }
    rate_carry_ += std::max(0.0f, rate) * (end - from);
    // A thousandth of a particle of slack, so sums of frame times that fall
    // a hair short of a whole particle still make it (10 a second for half
    // a second is 5).
    int due = int(std::floor(rate_carry_ + 1e-3f));
    // The slack can leave this slightly negative, which the next steps pay back, so the average
    // rate holds.
    rate_carry_ -= float(due);
    Spawn(due);
    if (cycle <= 0.0f || to < cycle) {
      cycle_time_ = to;
      return;
    }
    // With a duration of 1, a step of 0.3 from 0.9 covers 0.9 to 1 first, then 0 to 0.2 in a
    // second pass.
    remaining = to - cycle;
    if (!looping) {
      emitting_ = false;
      cycle_time_ = cycle;
      return;
    }
    from = 0.0f;
  }
  // Reached only when the pass limit runs out; the time still left over is discarded.
  cycle_time_ = 0.0f;
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  // A start size of 0.2 with `end_size` 0.5 is 0.15 halfway through life.
  return p.start_size * (1.0f + (end_size - 1.0f) * t);
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
  return Color::Lerp(start_color, end_color, p.age / p.lifetime);
}

glm::vec3 ParticleEmitter::WorldPosition(const Particle& p) const {
  return world_space ? p.position : transform().TransformPoint(p.position);
}

Bounds ParticleEmitter::WorldBounds() const {
  Bounds b;
  float biggest = 0.0f;
  for (const Particle& p : particles_) {
    b.Encapsulate(WorldPosition(p));
    // One margin serves all particles, taken from the largest; the absolute value covers a
    // negative `end_size`.
    biggest = std::max(biggest, std::abs(SizeOf(p)));
  }
  b.Expand(biggest * 0.5f);
  return b;
}

}  // namespace lumi
