#pragma once

#include <glm/vec4.hpp>

namespace engine::render {

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Scene-wide lighting and fog, read by every lit and fogged draw.
class RenderSettings {
  public:
    // Ambient light from above, the horizon and below, blended by the surface normal.
    static glm::vec4 ambientSkyColor() { return ambientSky_; }
    static void SetAmbientSkyColor(const glm::vec4& c) { ambientSky_ = c; }
    static glm::vec4 ambientEquatorColor() { return ambientEquator_; }
    static void SetAmbientEquatorColor(const glm::vec4& c) { ambientEquator_ = c; }
    static glm::vec4 ambientGroundColor() { return ambientGround_; }
    static void SetAmbientGroundColor(const glm::vec4& c) { ambientGround_ = c; }
    // One colour for all three.
    static void SetAmbientLight(const glm::vec4& c) { ambientSky_ = ambientEquator_ = ambientGround_ = c; }

    // Fog on or off (default off). Distances are along the camera's view axis, in world units.
    static bool fog() { return fog_; }
    static void SetFog(bool on) { fog_ = on; }
    static FogMode fogMode() { return fogMode_; }
    static void SetFogMode(FogMode mode) { fogMode_ = mode; }
    static glm::vec4 fogColor() { return fogColor_; }
    static void SetFogColor(const glm::vec4& c) { fogColor_ = c; }
    // Linear fog: none before start, full at end. Defaults 0 and 300.
    static float fogStartDistance() { return fogStart_; }
    static void SetFogStartDistance(float d) { fogStart_ = d; }
    static float fogEndDistance() { return fogEnd_; }
    static void SetFogEndDistance(float d) { fogEnd_ = d; }
    // Exponential fogs: density per world unit. Default 0.01.
    static float fogDensity() { return fogDensity_; }
    static void SetFogDensity(float d) { fogDensity_ = d; }

    // Start-up values; for tests.
    static void Reset();

  private:
    static inline glm::vec4 ambientSky_{0.5f, 0.5f, 0.5f, 1.f};
    static inline glm::vec4 ambientEquator_{0.5f, 0.5f, 0.5f, 1.f};
    static inline glm::vec4 ambientGround_{0.5f, 0.5f, 0.5f, 1.f};
    static inline bool fog_ = false;
    static inline FogMode fogMode_ = FogMode::Linear;
    static inline glm::vec4 fogColor_{0.5f, 0.5f, 0.5f, 1.f};
    static inline float fogStart_ = 0.f;
    static inline float fogEnd_ = 300.f;
    static inline float fogDensity_ = 0.01f;
};

}  // namespace engine::render
