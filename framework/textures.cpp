/*
 * Loads pictures from files or memory into textures and remembers which file each listed id holds.
 * TFXLTextures settles the id, looks through the quality folders, decodes the picture and hands
 * the pixels to a TTextureUploader; TGLTextureUploader turns that into OpenGL calls, which need a
 * current context. A null uploader is in place until another is set. loadTexture uses textureList
 * to skip a file its variable already holds, and reloadTextureCache walks the same list to load
 * the files again.
 */
#include "framework/textures.h"

#include <algorithm>
#include <stdexcept>

#include <GL/gl.h>
#include <GL/glu.h>

#include "framework/imagefiles.h"

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Magenta and grey squares: impossible to mistake for a real picture.
constexpr int kPlaceholderSide = 16;
// The squares are 4 pixels wide: in the top row x 0 to 3 is magenta and x 4 to 7 grey. Three bytes
// per pixel, so it must be uploaded without alpha.
std::vector<uint8_t> placeholderPixels() {
  std::vector<uint8_t> px(kPlaceholderSide * kPlaceholderSide * 3);
  for (int y = 0; y < kPlaceholderSide; ++y)
    for (int x = 0; x < kPlaceholderSide; ++x) {
      uint8_t* p = &px[(y * kPlaceholderSide + x) * 3];
      const bool on = ((x / 4) + (y / 4)) % 2 == 0;
      p[0] = on ? 230 : 90;
      p[1] = on ? 0 : 90;
      p[2] = on ? 200 : 90;
    }
  return px;
}

}  // namespace

// Returns only the new width; the caller works out the height by the same rule, half rounded down
// but at least 1. The input must hold width * height * components bytes without row padding, and
// out must be a different vector, since it is overwritten before the input is read.
int32_t halvedMipmapLevel(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t components,
                          std::vector<uint8_t>& out) {
  const int32_t w = std::max(1, width / 2), h = std::max(1, height / 2);
  out.assign(size_t(w) * size_t(h) * size_t(components), 0);
  // Each pixel is the picture filtered at its centre, as a scaling blit takes
  // it: an even side averages pairs, an odd one spreads its last pixel over
  // the rest, and a side of one stays as it is.
  const auto taps = [](int32_t from, int32_t to, int32_t i, int32_t& first, float& weight) {
    // Halving 4 to 2 gives positions 0.5 and 2.5, so pixels 0 and 1, then 2 and 3, are mixed
    // equally. Halving 5 to 2 gives 0.75 and 3.25: pixels 0 and 1 with weight 0.75 on the second,
    // then 3 and 4 with 0.25.
    const float at = std::max(0.0f, (float(i) + 0.5f) * float(from) / float(to) - 0.5f);
    first = std::min(int32_t(at), from - 1);
    weight = std::min(at - float(first), 1.0f);
  };
  for (int32_t y = 0; y < h; ++y) {
    int32_t y0 = 0;
    float fy = 0;
    taps(height, h, y, y0, fy);
    // Keeps the second row inside the picture; with a height of 1 both rows are the same one.
    const int32_t y1 = std::min(y0 + 1, height - 1);
    for (int32_t x = 0; x < w; ++x) {
      int32_t x0 = 0;
      float fx = 0;
      taps(width, w, x, x0, fx);
      const int32_t x1 = std::min(x0 + 1, width - 1);
      const auto px = [&](int32_t px, int32_t py, int32_t c) {
        return float(pixels[(size_t(py) * size_t(width) + size_t(px)) * size_t(components) + size_t(c)]);
      };
      for (int32_t c = 0; c < components; ++c) {
        const float top = px(x0, y0, c) * (1 - fx) + px(x1, y0, c) * fx;
        const float bottom = px(x0, y1, c) * (1 - fx) + px(x1, y1, c) * fx;
        // The cast cuts off the fraction, so adding 0.5 rounds to the nearest value.
        out[(size_t(y) * size_t(w) + size_t(x)) * size_t(components) + size_t(c)] =
            uint8_t(top * (1 - fy) + bottom * fy + 0.5f);
      }
    }
  }
  return w;
}

uint32_t TGLTextureUploader::genTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  return name;
}

void TGLTextureUploader::deleteTexture(uint32_t id) {
  const GLuint name = id;
  glDeleteTextures(1, &name);
}

void TGLTextureUploader::upload(uint32_t id, int32_t width, int32_t height, bool alpha, const uint8_t* pixels,
                                TUploadPath path, bool generateMipmap, bool tiles) {
  glEnable(GL_TEXTURE_2D);
  // The parameter and image calls below act on the bound texture, so this comes before them. The
  // texture is still bound when the method returns.
  glBindTexture(GL_TEXTURE_2D, id);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // Clamping keeps linear filtering from mixing in the opposite edge, which would show as a seam
  // on a picture that does not tile.
  const GLint wrap = tiles ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // RGB rows are packed without padding
  const GLenum format = alpha ? GL_RGBA : GL_RGB;
  const GLint components = alpha ? 4 : 3;
  if (path == TUploadPath::texImage) {
    // The smaller sizes are made here rather than by GL_GENERATE_MIPMAP: Mesa's
    // software renderer makes them by drawing, and compiling that drawing
    // held up the first menu's flying cards by a tenth of a second.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, generateMipmap ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, components, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    if (generateMipmap && pixels) {
      int32_t level = 0, w = width, h = height;
      std::vector<uint8_t> smaller, larger(pixels, pixels + size_t(width) * size_t(height) * size_t(components));
      // Runs until both sides are 1, because a mipmap filter needs every level down to 1x1 for the
      // texture to be complete. An 8x2 picture gets 4x1, 2x1 and 1x1.
      while (w > 1 || h > 1) {
        const int32_t sw = halvedMipmapLevel(larger, w, h, components, smaller);
        const int32_t sh = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, ++level, components, sw, sh, 0, format, GL_UNSIGNED_BYTE, smaller.data());
        // The level just made becomes the source of the next, and the old source's buffer is
        // reused for output.
        larger.swap(smaller);
        w = sw;
        h = sh;
      }
    }
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // GLU builds its own chain here and scales sides that are not powers of two, so generateMipmap
    // has no effect on this path.
    gluBuild2DMipmaps(GL_TEXTURE_2D, components, width, height, format, GL_UNSIGNED_BYTE, pixels);
  }
}

TFXLTextures::TFXLTextures() : nullUploader_(std::make_unique<TNullTextureUploader>()) {
  uploader_ = nullUploader_.get();
}

TFXLTextures::~TFXLTextures() = default;

void TFXLTextures::setTextureUploader(TTextureUploader* uploader) {
  // Null returns to the built-in uploader, so uploader_ can be used without a test. A passed
  // uploader is not owned and must stay alive while it is set.
  uploader_ = uploader ? uploader : nullUploader_.get();
}

void TFXLTextures::texturesUnusable(const std::string& why) { throw std::runtime_error(why); }

int32_t TFXLTextures::loadTexture(int32_t& id, std::string_view file, bool mipmap) {
  // The variable's slot is the first one holding its id; a variable without
  // one gets a new slot.
  int32_t slot = 0;
  for (int32_t i = 1; i <= textureList.count; ++i) {
    // Compared in 64 bits so that a negative id cannot equal a large unsigned one.
    if (static_cast<int64_t>(textureList.idAt(i)) == id) {
      slot = i;
      break;
    }
  }
  if (slot == 0) {
    textureList.names.emplace_back();
    textureList.ids.push_back(0);
    slot = ++textureList.count;
  }
  // Compares the name as it was asked for, not the quality folder it was finally read from. A
  // different mipmap argument alone does not load the file again.
  if (textureList.nameAt(slot) == file) return id;  // already loaded
  textureList.nameAt(slot) = std::string(file);
  // An id above reservedTextureIds is kept, so a different file replaces the picture under the
  // same id.
  loadTextureFile(id, file, id, false, mipmap, {});
  textureList.idAt(slot) = static_cast<uint32_t>(id);
  return id;
}

// The list search and the load work on a 32-bit copy. The variable gets the id back in 16 bits,
// which holds it unchanged up to 32767, while the return value is the full id.
int32_t TFXLTextures::loadTexture16(int16_t& id, std::string_view file, bool mipmap) {
  int32_t wide = id;
  loadTexture(wide, file, mipmap);
  id = static_cast<int16_t>(wide);
  return wide;
}

int32_t TFXLTextures::freshTextureId() {
  // Names below 40 are icon-sheet cells: keep asking until a larger one comes.
  // The names skipped on the way stay reserved and are never used.
  for (int tries = 0; tries <= reservedTextureIds + 8; ++tries) {
    const uint32_t name = uploader_->genTexture();
    if (name == 0) return 0;
    if (name > static_cast<uint32_t>(reservedTextureIds)) return static_cast<int32_t>(name);
  }
  return 0;
}

bool TFXLTextures::uploadPlaceholder(int32_t id) {
  const std::vector<uint8_t> px = placeholderPixels();
  ++uploads;
  uploader_->upload(static_cast<uint32_t>(id), kPlaceholderSide, kPlaceholderSide, false, px.data(),
                    TUploadPath::texImage, false);
  return true;
}

int32_t TFXLTextures::loadTextureFile(int32_t& id, std::string_view file, int32_t oldId, bool withAlpha,
                                      bool mipmap, std::string_view alphaFile, bool tiles) {
  pumpMessages();

  // 1. The id: a variable without one (below 40) gets a fresh name.
  oldId = id;
  // deleteTexture ignores ids below 1, so a variable still at 0 releases nothing.
  if (oldId <= reservedTextureIds) {
    deleteTexture(oldId);
    oldId = freshTextureId();
    if (oldId == 0) {
      texturesUnusable("No texture can be made for " + std::string(file));
      id = 0;
      return 0;
    }
  }
  id = oldId;
  if (id > maxTextureId) maxTextureId = id;

  // 2. A picture missing from a quality folder is taken from the next one.
  std::string name(file);
  // Stops at the first folder that has the file, or when there is no next one. In that case name
  // is the last one tried. The alpha companion is looked up from the resulting name, so this has
  // to come first.
  while (!imageFileExists(name)) {
    std::string next = nextQualityFolder(name);
    if (next.empty()) break;
    name = std::move(next);
  }

  // 3. Alpha when the companion exists or an alpha file is given.
  if (!alphaFile.empty() || imageFileExists(alphaCompanionName(name))) withAlpha = true;

  const bool viaMipmaps = glVersion <= 20 || endsWith(name, "e10.bmp");
  // Such an uploader gets size 0x0 and no pixels, and nothing is decoded. A missing file is still
  // counted and logged, and the id stays usable.
  if (!uploader_->needsPixels()) {
    if (!imageFileExists(name)) {
      ++textureFailures;
      imageLog(std::string(file) + " not found");
    }
    ++uploads;
    uploader_->upload(static_cast<uint32_t>(id), 0, 0, withAlpha, nullptr,
                      viaMipmaps ? TUploadPath::buildMipmaps : TUploadPath::texImage, false, tiles);
    return id;
  }

  // 4. Decode and upload; a picture that cannot be read is shown as the placeholder.
  const TTexture tex(id, name, withAlpha, alphaFile);
  if (!tex.ok()) {
    ++textureFailures;
    imageLog(tex.error.empty() ? std::string(file) + " - no picture" : tex.error);
    uploadPlaceholder(id);
    return id;
  }
  ++uploads;
  // Mipmaps asked for by the caller are made only at quality 3; at 2, as setStandardTextureDetail
  // sets it, the flag is passed on as false.
  uploader_->upload(static_cast<uint32_t>(id), tex.width, tex.height, tex.hasAlpha(), tex.pixels(),
                    viaMipmaps ? TUploadPath::buildMipmaps : TUploadPath::texImage,
                    mipmap && activeTextureQuality == 3, tiles);
  return id;
}

int32_t TFXLTextures::loadTextureFile16(int16_t& id, std::string_view file, int32_t oldId, bool withAlpha,
                                        bool mipmap, std::string_view alphaFile) {
  int32_t wide = id;
  loadTextureFile(wide, file, oldId, withAlpha, mipmap, alphaFile);
  id = static_cast<int16_t>(wide);
  return wide;
}

// Expects packed RGB, three bytes per pixel. The texture is not entered in textureList, so
// reloadTextureCache does not bring it back. Unlike for files, mipmap is passed on whatever the
// quality.
int32_t TFXLTextures::loadTexturePixels(int32_t& id, int32_t width, int32_t height, const uint8_t* rgb,
                                        bool mipmap, std::string_view what, bool pump) {
  if (pump) pumpMessages();
  if (id <= reservedTextureIds) {
    deleteTexture(id);
    id = freshTextureId();
    if (id == 0) {
      texturesUnusable("No texture can be made for " + std::string(what));
      return 0;
    }
  }
  if (id > maxTextureId) maxTextureId = id;
  if (!uploader_->needsPixels()) {
    ++uploads;
    uploader_->upload(static_cast<uint32_t>(id), 0, 0, false, nullptr, TUploadPath::texImage, false);
    return id;
  }
  // The id was settled before this test, so even bad input leaves the variable with a texture to
  // draw. The failure is counted in any case but logged only when what names the picture.
  if (width <= 0 || height <= 0 || rgb == nullptr) {
    ++textureFailures;
    if (!what.empty()) imageLog(std::string(what) + " - no picture");
    uploadPlaceholder(id);
    return id;
  }
  ++uploads;
  uploader_->upload(static_cast<uint32_t>(id), width, height, false, rgb, TUploadPath::texImage, mipmap);
  return id;
}

// Returns the id it released, or 0 when there was none. Neither the caller's variable nor
// textureList is changed here.
int32_t TFXLTextures::deleteTexture(int32_t id) {
  if (id < 1) return 0;
  uploader_->deleteTexture(static_cast<uint32_t>(id));
  return id;
}

// Affects later loads only; textures already uploaded stay as they are.
void TFXLTextures::setStandardTextureDetail() {
  textureQuality = 2;
  activeTextureQuality = 2;
}

void TFXLTextures::reloadTextureCache(const std::function<void(int32_t slot)>& afterSlot, int32_t lastSlot) {
  // Zero or a negative lastSlot means all slots, and a larger one is limited to the count. The end
  // is fixed here, so slots added by afterSlot are not visited.
  const int32_t last = lastSlot > 0 ? std::min(lastSlot, textureList.count) : textureList.count;
  for (int32_t slot = 1; slot <= last; ++slot) {
    int32_t id = static_cast<int32_t>(textureList.idAt(slot));
    // Ids above reservedTextureIds are kept, so variables elsewhere that hold them show the
    // reloaded picture. Mipmaps are not requested here, even for a texture first loaded with them.
    loadTextureFile(id, textureList.nameAt(slot), id, false, false, {});
    textureList.idAt(slot) = static_cast<uint32_t>(id);
    // Called once the slot's id is stored, so the callback can read it from the list.
    if (afterSlot) afterSlot(slot);
  }
}
