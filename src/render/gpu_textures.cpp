#include "render/gpu_textures.h"

#include <vector>

#include "platform/render/texture.h"

namespace lumi::render {

GpuTextures::~GpuTextures() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
}

GLuint GpuTextures::Get(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return 0;
  const std::size_t pixels = std::size_t(texture->width()) * std::size_t(texture->height());
  if (texture->bytes().size() < pixels * std::size_t(BytesPerPixel(texture->format()))) return 0;
  Entry& entry = entries_[texture.get()];
  if (entry.source.lock() != texture) {
    // A new picture, or a freed one's address reused by another.
    if (entry.id) glDeleteTextures(1, &entry.id);
    entry = {};
    entry.source = texture;
  }
  if (entry.id && entry.version == texture->version()) return entry.id;
  if (!entry.id) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const void* data = texture->bytes().data();
  std::vector<std::uint8_t> expanded;
  // Every picture goes up as RGBA: a software driver builds a shader anew
  // for each texture format it samples, so one format means one shader.
  // Colour pictures read with full alpha, grey ones as grey with full alpha
  // (spelled out here because WebGL has no channel swizzles).
  const GLenum internal = GL_RGBA8, format = GL_RGBA;
  if (texture->format() != TextureFormat::rgba8) {
    expanded.resize(pixels * 4);
    const auto& bytes = texture->bytes();
    const bool grey = texture->format() == TextureFormat::r8;
    for (std::size_t i = 0; i < pixels; ++i) {
      for (int k = 0; k < 3; ++k) expanded[i * 4 + std::size_t(k)] = grey ? bytes[i] : bytes[i * 3 + std::size_t(k)];
      expanded[i * 4 + 3] = 255;
    }
    data = expanded.data();
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), texture->width(), texture->height(), 0, format, GL_UNSIGNED_BYTE,
               data);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  entry.version = texture->version();
  return entry.id;
}

void GpuTextures::ReleaseUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace lumi::render
