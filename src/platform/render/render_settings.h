// The light and air of a scene: the ambient colour that fills the shadows,
// the sky behind the track, the fog that hides its far end. A scene file
// carries them under "settings"; the level changes them while it runs.
#pragma once

#include "platform/color.h"
#include "platform/data_asset.h"
#include "platform/render/material.h"

namespace lumi {

// Linear fog: none nearer than `start`, full `color` from `end` on (world
// units from the camera).
struct FogSettings {
  bool enabled = false;
  Color color{0.8f, 0.85f, 0.95f, 1.0f};
  float start = 30.0f;
  float end = 120.0f;
  template <class V>
  void Fields(V& v) {
    v("enabled", enabled);
    v("color", color);
    v("start", start, kDistanceRange);
    v("end", end, kDistanceRange);
  }
};

// In a scene file:
//   "settings": {"ambient_color": "#8090A0",
//                "sky_top_color": "#5A9BE6", "sky_horizon_color": "#D8ECFF",
//                "sky": "materials/sky_level",
//                "fog": {"enabled": true, "color": "#D8ECFF", "start": 40, "end": 150}}
// A `sky` material (shading "sky") replaces the two sky colours, so the
// level can tint it ("_SkyTint") or swap it for another.
struct RenderSettings {
  Color ambient_color{0.45f, 0.45f, 0.5f, 1.0f};
  Color sky_top_color{0.35f, 0.6f, 0.95f, 1.0f};
  Color sky_horizon_color{0.85f, 0.92f, 1.0f, 1.0f};
  Asset<Material> sky;
  FogSettings fog;
  template <class V>
  void Fields(V& v) {
    v("ambient_color", ambient_color);
    v("sky_top_color", sky_top_color);
    v("sky_horizon_color", sky_horizon_color);
    v("sky", sky);
    v("fog", fog);
  }
};

}  // namespace lumi
