#pragma once
// UIParticle: a burst of little pictures (emoji or SVG sprites) that fly out
// from the object's position, fall with gravity, spin and fade. Play starts
// a burst (and with `loop`, a new one every `interval` seconds), Stop ends
// the emitting and lets the flying ones finish, Clear removes them at once.
// Particles advance in the frame's animation phase; a private seeded random
// stream keeps runs repeatable without touching the game's own stream.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Quad.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UIParticle : public Graphic {
 public:
  UIParticle();

  std::vector<std::string> sprites;  // one is picked per particle
  std::vector<Color> colors;         // one tints each non-emoji particle (white confetti); empty: none
  int burstCount = 24;
  float lifetime = 1.4f;                  // seconds
  float speedMin = 500, speedMax = 1100;  // canvas units per second
  float angle = 90;                       // direction of the burst, degrees (90: up)
  float spread = 360;                     // degrees around `angle`
  float gravity = -1600;                  // canvas units per second squared (y)
  float sizeMin = 48, sizeMax = 88;       // canvas units
  float endScale = 0.6f;                  // size at the end of life, times the start
  float spinMax = 360;                    // degrees per second, either way
  float fadeStart = 0.6f;                 // fraction of life after which it fades out
  bool loop = false;
  float interval = 0.5f;  // seconds between bursts when looping
  bool playOnAwake = false;
  int seed = 7;

  void Play();
  void Stop();
  void Clear();
  bool IsPlaying() const { return emitting_; }
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  // Emits count particles now, whatever the play state.
  void Emit(int count);

  // World rectangles the burst keeps clear of, asked once per drawing: a
  // particle that touches one is not drawn (the gameplay screen keeps the
  // level's reveal in sight). Not stored; empty: none.
  std::function<std::vector<Rect>()> keepClear;
  // The world quads of the particles drawn now (those clear of keepClear).
  std::vector<Quad> DrawnQuads() const;

  void Draw(Graphics& g) override;
  void Fields(FieldVisitor& v) override;
  // Intervals shorter than a frame and negative lifetimes are read as the
  // nearest sensible value, with an error line.
  void OnValidateLoaded() override;

 protected:
  void Awake() override;
  void OnDisable() override;
  void AnimationUpdate() override;
  bool WantsAnimationUpdate() const override { return true; }

 private:
  struct Particle {
    Vector2 position;  // local canvas units
    Vector2 velocity;
    float rotation = 0, spin = 0;
    float size = 64;
    float age = 0;
    int sprite = 0;
    int colorIndex = -1;
  };
  float NextFloat(float lo, float hi);
  // The particle's world quad and alpha; false when keepClear hides it.
  bool QuadOf(const Particle& p, const Affine2& m, const std::vector<Rect>& clear, Quad& quad,
              float& alpha) const;
  std::vector<Particle> particles_;
  std::vector<Sprite> loaded_;
  bool emitting_ = false;
  float sinceBurst_ = 0;
  uint64_t rng_ = 0;
};

}  // namespace engine
