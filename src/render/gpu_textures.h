// The game's pictures on the graphics card: a material's base picture, the
// face's painted makeup mask, an outfit's stripes. A picture is uploaded
// the first time it is drawn and again only when its pixels change.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "render/gl_api.h"

namespace lumi {
class Texture;
}

namespace lumi::render {

class GpuTextures {
 public:
  GpuTextures() = default;
  ~GpuTextures();
  GpuTextures(const GpuTextures&) = delete;
  GpuTextures& operator=(const GpuTextures&) = delete;

  // The GL texture showing `texture` as it is now (repeating, mipmapped);
  // 0 for an empty picture.
  GLuint Get(const std::shared_ptr<Texture>& texture);
  // Frees the textures of pictures nobody holds any more.
  void ReleaseUnused();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    std::uint64_t version = 0;
  };
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace lumi::render
