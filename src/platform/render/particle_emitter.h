// Puffs, sparkles and bursts: the smoke when an outfit is covered up, the
// confetti of a good gate, the tears of a crying Lumi. Particles are
// simulated here, headless, from the "presentation" random stream, so a run
// with the same seed makes the same particles; the renderer only draws them.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/render/renderer.h"

namespace lumi {

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("count", count);
  }
};

struct Particle {
  glm::vec3 position{0.0f};  // world space, or the emitter's space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float start_size = 0.1f;
};

// Fields besides the renderer's own (slot 0 draws each particle as a
// camera-facing quad; without a material they are drawn unlit):
//   "play_on_awake": true   plays whenever its object becomes active
//   "looping": true, "duration": 1   the cycle, seconds
//   "rate": 10              particles a second while playing
//   "bursts": [{"time": 0, "count": 30}]   at a time within [0, duration)
//   "lifetime": [1, 1.5], "speed": [1, 2], "size": [0.1, 0.2]   ranges
//   "end_size": 1           size at the end of life, times the start size
//   "start_color": "#FFFFFF", "end_color": "#FFFFFF00"   over each life
//   "gravity": 0            times 9.81, pulling along −y
//   "spread_angle": 25      degrees around the object's up (180: all ways)
//   "emit_radius": 0        particles start within this sphere
//   "world_space": true     particles stay where they were born when the
//                           emitter moves; false: they move with it
//   "max_particles": 1000
//   "real_time": false      run on real time (effects over a paused game)
// Operations: "Play", "Stop" (no new particles; the living finish),
// "Clear", "Emit" (a number, at once).
class ParticleEmitter : public Renderer {
  LUMI_COMPONENT(ParticleEmitter)
 public:
  bool play_on_awake = true;
  bool looping = true;
  float duration = 1.0f;
  float rate = 10.0f;
  std::vector<ParticleBurst> bursts;
  glm::vec2 lifetime{1.0f, 1.0f};
  glm::vec2 speed{1.0f, 1.0f};
  glm::vec2 size{0.1f, 0.1f};
  float end_size = 1.0f;
  Color start_color = Color::White();
  Color end_color = Color::White();
  float gravity = 0.0f;
  float spread_angle = 25.0f;
  float emit_radius = 0.0f;
  bool world_space = true;
  int max_particles = 1000;
  bool real_time = false;

  template <class V>
  void Fields(V& v) {
    Renderer::Fields(v);
    v("play_on_awake", play_on_awake);
    v("looping", looping);
    v("duration", duration);
    v("rate", rate);
    v("bursts", bursts);
    v("lifetime", lifetime);
    v("speed", speed, kSpeedRange);
    v("size", size);
    v("end_size", end_size);
    v("start_color", start_color);
    v("end_color", end_color);
    v("gravity", gravity);
    v("spread_angle", spread_angle);
    v("emit_radius", emit_radius);
    v("world_space", world_space);
    v("max_particles", max_particles);
    v("real_time", real_time);
  }
  static void Operations(OperationTable<ParticleEmitter>& ops);

  void OnEnable() override;
  void OnDisable() override;
  void CheckContent(std::vector<std::string>& problems) const override;

  // Starts a cycle from its beginning (again, when already playing: its
  // bursts fire anew); the particles alive stay.
  void Play();
  void Stop();
  void Clear();
  // `count` particles now, playing or not.
  void Emit(int count);
  bool IsPlaying() const { return emitting_; }
  // Playing or with particles still alive.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }

  const std::vector<Particle>& particles() const { return particles_; }
  int particle_count() const { return int(particles_.size()); }
  // A particle's look at its age.
  float SizeOf(const Particle& p) const;
  Color ColorOf(const Particle& p) const;
  glm::vec3 WorldPosition(const Particle& p) const;

  // Advances the particles by `dt` seconds and makes the due ones. The
  // render world calls it every frame after LateTick.
  void Simulate(float dt);
  // The seconds of this frame on the emitter's clock.
  float FrameDelta() const;
  Bounds WorldBounds() const override;

 private:
  friend class RenderWorld;
  void Spawn(int count);
  void Wake();

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float cycle_time_ = 0.0f;
  float rate_carry_ = 0.0f;  // the part of a particle the rate owes
  int render_slot_ = -1;
  int awake_slot_ = -1;
};

}  // namespace lumi
