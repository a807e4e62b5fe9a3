/*
 * Keeps one GL texture for each picture asked for, keyed by the picture's address. Get checks that
 * all the pixels are there, matches the entry to the living picture and uploads only when the
 * version has changed. ReleaseUnused drops entries whose picture has died, and the destructor
 * frees the rest, so a current GL context is needed throughout.
 */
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
  // glTexImage2D reads this many bytes without knowing where the buffer ends, so a short one is
  // turned away before an entry is made.
  if (texture->bytes().size() < pixels * std::size_t(BytesPerPixel(texture->format()))) return 0;
  Entry& entry = entries_[texture.get()];
  if (entry.source.lock() != texture) {
    // A new picture, or a freed one's address reused by another.
    if (entry.id) glDeleteTextures(1, &entry.id);
    entry = {};
    entry.source = texture;
  }
  // A fresh entry has version 0, which may equal the picture's own, so the id is tested too. This
  // early return binds nothing, while an upload leaves the texture bound.
  if (entry.id && entry.version == texture->version()) return entry.id;
  if (!entry.id) glGenTextures(1, &entry.id);
  glBindTexture(GL_TEXTURE_2D, entry.id);
  // Rows are packed tight: at GL's default alignment of 4, a 3-pixel RGB row of 9 bytes would be
  // read as 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const void* data = texture->bytes().data();
  std::vector<std::uint8_t> expanded;
  GLenum internal = GL_RGBA8, format = GL_RGBA;
  switch (texture->format()) {
    case TextureFormat::rgba8:
      break;
    case TextureFormat::rgb8:
      internal = GL_RGB8;
      format = GL_RGB;
      break;
    case TextureFormat::r8: {
      // Grey with full alpha, as the texture reads; spelled out here because
      // WebGL has no channel swizzles.
      expanded.resize(pixels * 4);
      const auto& bytes = texture->bytes();
      for (std::size_t i = 0; i < pixels; ++i) {
        expanded[i * 4] = expanded[i * 4 + 1] = expanded[i * 4 + 2] = bytes[i];
        expanded[i * 4 + 3] = 255;
      }
      data = expanded.data();
      break;
    }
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
