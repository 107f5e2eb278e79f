/*
 * Simulates and draws short-lived sprites held in one vector, particles_. Emit fills it with
 * random values from NextFloat, AnimationUpdate moves and ages the particles, drops the expired
 * ones and starts due bursts, and Draw turns the rest into world quads through QuadOf. Awake has
 * to seed rng_ before the first Emit, since the generator yields nothing but zeros from a zero
 * state. DrawnQuads uses the same QuadOf as Draw, so both agree on which particles keepClear
 * hides.
 */
#include "engine/ui/UIParticle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Accessibility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/res/FieldVisitor.h"
#include "engine/res/StoredJson.h"

namespace engine {
namespace {

const bool kRegistered = RegisterComponent<UIParticle>(
    "UIParticle", {{"Play", &UIParticle::Play}, {"Stop", &UIParticle::Stop}, {"Clear", &UIParticle::Clear}});

// A burst never grows past this, whatever the data asks for.
constexpr int kMaxParticles = 2000;
// Bursts due beyond this in one frame are dropped, not postponed.
constexpr int kMaxBurstsPerFrame = 4;
// A looping burst comes at most this often; shorter intervals in data are
// read as this one.
constexpr float kMinInterval = 1.f / 60;

}  // namespace

// Flying pictures must not take the pointer from what lies under them.
UIParticle::UIParticle() { raycastTarget = false; }

// Every call advances rng_, so adding, removing or reordering calls changes all later particles
// for a given seed.
float UIParticle::NextFloat(float lo, float hi) {
  // xorshift64*: small, fast and the same on every machine.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // A float holds 24 bits exactly, so unit stays below 1; the final sum can still round up to hi,
  // which is why Emit caps its indices.
  const uint64_t bits = (rng_ * 2685821657736338717ULL) >> 40;  // 24 bits
  const float unit = static_cast<float>(bits) / static_cast<float>(1u << 24);
  return lo + (hi - lo) * unit;
}

// The negated comparisons also catch NaN, which fails every ordinary comparison. The interval
// matters only to looping bursts, so it is left alone otherwise.
void UIParticle::OnValidateLoaded() {
  if (loop && !(interval >= kMinInterval)) {
    Log::Error("UIParticle " + gameObject()->Path() + ": interval " + FloatToJson(interval).dump() +
               " s is shorter than a frame; using " + FloatToJson(kMinInterval).dump());
    interval = kMinInterval;
  }
  if (!(lifetime >= 0)) {
    Log::Error("UIParticle " + gameObject()->Path() + ": lifetime " + FloatToJson(lifetime).dump() +
               " s is below 0; using 0");
    lifetime = 0;
  }
}

void UIParticle::Awake() {
  // Going through uint32_t keeps a negative seed from spreading its sign into the upper 32 bits.
  rng_ = 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(static_cast<uint32_t>(seed));
  if (rng_ == 0) rng_ = 1;
  if (playOnAwake) Play();
}

// The first burst comes at once and the next a full interval later. Particles already flying stay,
// so a second Play adds to them.
void UIParticle::Play() {
  // Bursts are motion a player may have asked to do without.
  if (Accessibility::reducedMotion) return;
  emitting_ = true;
  sinceBurst_ = 0;
  Emit(burstCount);
}

void UIParticle::Stop() { emitting_ = false; }

// Leaves emitting_ as it is: a looping burst goes on with its next interval.
void UIParticle::Clear() { particles_.clear(); }

void UIParticle::OnDisable() {
  emitting_ = false;
  particles_.clear();
}

void UIParticle::Emit(int count) {
  if (sprites.empty()) return;
  // Sprites are looked up on the first Emit and again when the number of names changes.
  if (loaded_.size() != sprites.size()) {
    loaded_.clear();
    for (const std::string& name : sprites) loaded_.push_back(Sprite::Get(name));
  }
  // With 1990 particles flying, a request for 24 yields 10. Particles are added only here, so the
  // upper bound never falls below 0, as clamp requires.
  count = std::clamp(count, 0, kMaxParticles - static_cast<int>(particles_.size()));
  for (int i = 0; i < count; ++i) {
    Particle p;
    // An angle of 90 with a spread of 60 gives directions from 60 to 120 degrees.
    const float direction = (angle + NextFloat(-spread / 2, spread / 2)) * kDeg2Rad;
    // Sorting the two bounds lets data give them in either order; the size below does the same.
    const float speed = NextFloat(std::min(speedMin, speedMax), std::max(speedMin, speedMax));
    p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
    p.rotation = NextFloat(0, 360);
    p.spin = NextFloat(-spinMax, spinMax);
    p.size = NextFloat(std::min(sizeMin, sizeMax), std::max(sizeMin, sizeMax));
    // With 3 sprites the draw from 0 to 3 truncates to 0, 1 or 2; the cap covers a draw rounded up
    // to 3.
    p.sprite = std::min(static_cast<int>(NextFloat(0, static_cast<float>(sprites.size()))),
                        static_cast<int>(sprites.size()) - 1);
    // Without colours no number is drawn and colorIndex stays -1, which Draw reads as untinted.
    if (!colors.empty())
      p.colorIndex = std::min(static_cast<int>(NextFloat(0, static_cast<float>(colors.size()))),
                              static_cast<int>(colors.size()) - 1);
    particles_.push_back(p);
  }
}

void UIParticle::AnimationUpdate() {
  const float dt = Time::deltaTime;
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so gravity already acts on this frame's step.
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  // Runs before new bursts, so expired particles free room under the cap and new ones are first
  // drawn at age 0.
  std::erase_if(particles_, [this](const Particle& p) { return !(p.age < lifetime); });
  if (emitting_) {
    if (!loop) {
      // After a single Play, IsPlaying is true only until this update; IsAlive lasts until the
      // particles are gone.
      emitting_ = false;  // a single burst is out
    } else if (interval > 0) {
      // Bursts due this frame, counted rather than looped for, and at most a
      // few: a tiny interval from data must not stall the frame.
      sinceBurst_ += dt;
      // At an interval of 0.5, 1.2 s gives 2 bursts and leaves 0.2 s. At 1/60, 0.11 s makes 6 due:
      // 4 are emitted and the count restarts at 0.
      const double due = std::floor(static_cast<double>(sinceBurst_) / interval);
      const int bursts = static_cast<int>(std::min<double>(due, kMaxBurstsPerFrame));
      sinceBurst_ = due > kMaxBurstsPerFrame ? 0.f : sinceBurst_ - static_cast<float>(due * interval);
      for (int i = 0; i < bursts; ++i) Emit(burstCount);
    }
  }
}

// loaded_ must not be empty; both callers check that first.
bool UIParticle::QuadOf(const Particle& p, const Affine2& m, const std::vector<Rect>& clear, Quad& quad,
                        float& alpha) const {
  const float life = lifetime > 0 ? std::clamp(p.age / lifetime, 0.f, 1.f) : 1.f;
  alpha = 1;
  // With fadeStart 0.6, a life of 0.8 gives alpha 0.5. The test against 1 avoids a division by
  // zero.
  if (life > fadeStart && fadeStart < 1) alpha = 1 - (life - fadeStart) / (1 - fadeStart);
  // The index is clamped because loaded_ may have shrunk since the particle was emitted.
  const Sprite& sprite = loaded_[std::clamp(p.sprite, 0, static_cast<int>(loaded_.size()) - 1)];
  // The picture keeps its proportions inside a square of the particle's size.
  const Vector2 native = sprite.nativeSize();
  const float aspect = native.x > 0 && native.y > 0 ? native.x / native.y : 1;
  const float half = p.size * (1 + (endScale - 1) * life) / 2;
  // A picture twice as wide as high keeps the full width and gets half the height.
  const float halfW = half * std::min(1.f, aspect), halfH = half * std::min(1.f, 1 / aspect);
  const float c = std::cos(p.rotation * kDeg2Rad), s = std::sin(p.rotation * kDeg2Rad);
  // Corners of the turned rectangle: bottom-left, top-left, top-right, bottom-right.
  const Vector2 right{c * halfW, s * halfW}, up{-s * halfH, c * halfH};
  quad.corners[0] = m.Apply(p.position - right - up);
  quad.corners[1] = m.Apply(p.position - right + up);
  quad.corners[2] = m.Apply(p.position + right + up);
  quad.corners[3] = m.Apply(p.position + right - up);
  if (clear.empty()) return true;
  // The test uses the upright bounds of the turned quad, so a particle may be hidden when only an
  // empty corner of those bounds overlaps. Sharing just an edge does not count.
  float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
  for (const Vector2& corner : quad.corners) {
    minX = std::min(minX, corner.x), maxX = std::max(maxX, corner.x);
    minY = std::min(minY, corner.y), maxY = std::max(maxY, corner.y);
  }
  for (const Rect& r : clear)
    if (minX < r.x + r.width && maxX > r.x && minY < r.y + r.height && maxY > r.y) return false;
  return true;
}

std::vector<Quad> UIParticle::DrawnQuads() const {
  std::vector<Quad> quads;
  const Transform* t = transform();
  if (!t || loaded_.empty()) return quads;
  const Affine2 m = t->LocalToWorld();
  const std::vector<Rect> clear = keepClear && !particles_.empty() ? keepClear() : std::vector<Rect>{};
  for (const Particle& p : particles_) {
    Quad q;
    float alpha = 0;
    if (QuadOf(p, m, clear, q, alpha) && alpha > 0) quads.push_back(q);
  }
  return quads;
}

void UIParticle::Draw(Graphics& g) {
  const Transform* t = transform();
  if (!t || particles_.empty() || loaded_.empty()) return;
  const Color base = DrawColor();
  if (base.a <= 0) return;
  const Affine2 m = t->LocalToWorld();
  const std::vector<Rect> clear = keepClear ? keepClear() : std::vector<Rect>{};
  for (const Particle& p : particles_) {
    SpriteDraw d;
    float alpha = 1;
    if (!QuadOf(p, m, clear, d.quad, alpha)) continue;
    d.sprite = loaded_[std::clamp(p.sprite, 0, static_cast<int>(loaded_.size()) - 1)];
    // Emoji keep their own colours; plain pictures (white confetti) take the tint.
    const bool tinted = p.colorIndex >= 0 && p.colorIndex < static_cast<int>(colors.size()) &&
                        d.sprite.name().rfind("emoji:", 0) != 0;
    d.color = tinted ? base * colors[p.colorIndex] : base;
    d.color.a *= alpha;
    g.DrawSprite(d);
  }
}

// Values pass through unchecked here; OnValidateLoaded corrects interval and lifetime.
void UIParticle::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("sprites", sprites);
  v.Field("colors", colors);
  v.Field("burstCount", burstCount);
  v.Field("lifetime", lifetime);  // seconds
  v.Field("speedMin", speedMin);  // canvas units per second
  v.Field("speedMax", speedMax);
  v.Field("angle", angle);      // degrees, 90 is up
  v.Field("spread", spread);    // degrees
  v.Field("gravity", gravity);  // canvas units per second squared
  v.Field("sizeMin", sizeMin);  // canvas units
  v.Field("sizeMax", sizeMax);
  v.Field("endScale", endScale);
  v.Field("spinMax", spinMax);  // degrees per second
  v.Field("fadeStart", fadeStart);
  v.Field("loop", loop);
  v.Field("interval", interval);  // seconds
  v.Field("playOnAwake", playOnAwake);
  v.Field("seed", seed);
}

}  // namespace engine
