#pragma once
// Textures: every picture becomes an OpenGL texture whose id is 40 or more
// (ids 1..39 name cells of the icon sheet in drawImage). The cache remembers
// which file each texture variable holds, so loading it again costs nothing.
// The GL calls sit behind TTextureUploader; the null uploader runs headless.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/gfxbase.h"

// How pixels reach the texture: glTexImage2D, or gluBuild2DMipmaps (older
// OpenGL and the surface picture "...e10.bmp").
enum class TUploadPath : uint8_t { texImage, buildMipmaps };

class TTextureUploader {
 public:
  virtual ~TTextureUploader() = default;
  // A new texture name; 0 when none can be made (no context).
  virtual uint32_t genTexture() = 0;
  virtual void deleteTexture(uint32_t id) = 0;
  // Binds id and fills it: modulate, linear filters. A picture that tiles
  // repeats at its edges; any other clamps there, so filtering at its border
  // never pulls in the opposite edge (a sheet's far row of cells).
  virtual void upload(uint32_t id, int32_t width, int32_t height, bool alpha, const uint8_t* pixels,
                      TUploadPath path, bool generateMipmap, bool tiles = true) = 0;
  // False when the pictures need not be decoded (headless runs): files are
  // then only checked to exist and uploaded as 0 x 0.
  virtual bool needsPixels() const { return true; }
};

// The next smaller mipmap level of a picture of `components` bytes a pixel
// into `out`; gives its width (its height is max(1, height / 2)).
int32_t halvedMipmapLevel(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t components,
                          std::vector<uint8_t>& out);

// Records what would be uploaded; hands out names 1, 2, 3, ... like a fresh context.
class TNullTextureUploader final : public TTextureUploader {
 public:
  struct Upload {
    uint32_t id;
    int32_t width, height;
    bool alpha;
    TUploadPath path;
    bool generateMipmap;
    bool tiles;
  };
  uint32_t genTexture() override { return failing ? 0 : ++lastName; }
  void deleteTexture(uint32_t id) override { deleted.push_back(id); }
  void upload(uint32_t id, int32_t width, int32_t height, bool alpha, const uint8_t*, TUploadPath path,
              bool generateMipmap, bool tiles = true) override {
    uploads.push_back({id, width, height, alpha, path, generateMipmap, tiles});
  }
  bool needsPixels() const override { return decode; }
  uint32_t lastName = 0;
  bool failing = false;  // simulates a context that cannot make textures
  bool decode = true;    // false: headless runs skip decoding
  std::vector<Upload> uploads;
  std::vector<uint32_t> deleted;
};

// The real uploader; needs a current OpenGL context.
class TGLTextureUploader final : public TTextureUploader {
 public:
  uint32_t genTexture() override;
  void deleteTexture(uint32_t id) override;
  void upload(uint32_t id, int32_t width, int32_t height, bool alpha, const uint8_t* pixels, TUploadPath path,
              bool generateMipmap, bool tiles = true) override;
};

// The texture cache: slots 1..count of file names and texture ids. Slots are
// only ever appended.
struct TCustomTextureList {
  std::vector<std::string> names;
  std::vector<uint32_t> ids;
  int32_t count = 0;

  std::string& nameAt(int32_t slot) { return names.at(static_cast<size_t>(slot - 1)); }
  uint32_t& idAt(int32_t slot) { return ids.at(static_cast<size_t>(slot - 1)); }
};

constexpr int32_t reservedTextureIds = 39;  // ids 1..39 are icon-sheet cells

class TFXLTextures : public TFXLGraphicsBase {
 public:
  TFXLTextures();
  ~TFXLTextures() override;

  TCustomTextureList textureList;
  int32_t maxTextureId = 0;
  int32_t textureQuality = 2;        // 1..3, also the quality folder "\1".."\3"
  int32_t activeTextureQuality = 2;  // only 3 turns on automatic mipmaps
  int32_t glVersion = 0;             // major * 10 + minor, set by the GL probe
  int32_t textureFailures = 0;       // pictures replaced by the placeholder
  uint32_t uploads = 0;              // pictures uploaded so far: what was drawn from older ones may be stale

  // Switches between the null uploader (default) and a real one (not owned).
  void setTextureUploader(TTextureUploader* uploader);
  TTextureUploader& textureUploader() { return *uploader_; }

  int32_t loadTexture(int32_t& id, std::string_view file, bool mipmap);
  int32_t loadTexture16(int16_t& id, std::string_view file, bool mipmap);
  // tiles false: a sheet of cells, clamped at its edges.
  int32_t loadTextureFile(int32_t& id, std::string_view file, int32_t oldId, bool withAlpha, bool mipmap,
                          std::string_view alphaFile = {}, bool tiles = true);
  int32_t loadTextureFile16(int16_t& id, std::string_view file, int32_t oldId, bool withAlpha, bool mipmap,
                            std::string_view alphaFile = {});
  // Uploads a picture already in memory (bottom-up RGB rows) as loadTextureFile
  // uploads a file: same id rules; an empty picture gives the placeholder and,
  // unless `what` is empty (the caller reported it), one log line naming it.
  // mipmap asks for filtered small sizes. A picture uploaded while a frame is
  // drawn passes pump false: no window message may be handled in the middle
  // of a picture.
  int32_t loadTexturePixels(int32_t& id, int32_t width, int32_t height, const uint8_t* rgb, bool mipmap,
                            std::string_view what, bool pump = true);
  int32_t deleteTexture(int32_t id);
  void setStandardTextureDetail();
  // Reloads every cache slot in slot order, keeping the ids; afterSlot runs after each.
  // Slots after `lastSlot` (0: every slot) are left as they are.
  void reloadTextureCache(const std::function<void(int32_t slot)>& afterSlot = {}, int32_t lastSlot = 0);

  // Raised when not even a placeholder texture can be made (no usable context).
  // The default throws std::runtime_error; the application ends with its error box.
  virtual void texturesUnusable(const std::string& why);

 private:
  int32_t freshTextureId();
  bool uploadPlaceholder(int32_t id);
  std::unique_ptr<TNullTextureUploader> nullUploader_;
  TTextureUploader* uploader_ = nullptr;
};
