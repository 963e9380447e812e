#pragma once
// Window geometry without a window: the display-mode list, the fixed list of
// window sizes, and the classification of a window's shape that the dialogs
// and the table scene scale by. Everything here is pure so it runs headless.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kt { class Platform; }

struct tScreenMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;
  bool operator==(const tScreenMode&) const = default;
};

// The full-screen display modes (the framework's `fullscr`). The list holds
// the enumerated modes that pass the filter; nothing is listed past them.
class tFullScreen {
 public:
  explicit tFullScreen(kt::Platform* platform);
  ~tFullScreen();
  tFullScreen(const tFullScreen&) = delete;
  tFullScreen& operator=(const tFullScreen&) = delete;

  // Filters raw modes in order: width 512..6000, 16 or 32 bits, and no
  // entry equal to the one before it.
  static std::vector<tScreenMode> filterModes(const std::vector<tScreenMode>& raw);
  static tScreenMode makeMode(int32_t width, int32_t height, int32_t bits) {
    return {width, height, bits};
  }

  // Index + 1 of the first matching entry, 0 when absent.
  int32_t findMode(int32_t width, int32_t height, int32_t bits) const;
  bool isListed(const tScreenMode& mode) const;
  bool switchMode(const tScreenMode& mode, bool hideCursor);
  void restore();

  int32_t resolutionscount() const { return static_cast<int32_t>(modes.size()); }
  const tScreenMode& mode(int32_t index) const { return modes.at(static_cast<size_t>(index)); }

  std::vector<tScreenMode> modes;
  uint8_t switched = 0;

 private:
  kt::Platform* platform_;
  int32_t savedLeft_ = 0, savedTop_ = 0, savedWidth_ = 0, savedHeight_ = 0;
};

// The window sizes offered by the graphics dialog, entries 1..27.
constexpr int32_t kWindowSizeCount = 27;
const tScreenMode& windowSizeEntry(int32_t entry);  // 1-based; bits stay 0
// "1280 x 720 (16:9)": width " x " height and the shape when within 0.01.
std::string windowSizeCaption(const tScreenMode& m);

enum class TWindowShape : uint8_t { Free, R4to3, R5to4, R16to10, R16to9 };

struct TShapeClass {
  TWindowShape shape = TWindowShape::R4to3;
  float shapeRatio = 1.3333334f;
  int32_t wideLayoutA = 2, wideLayoutB = 1, wideLayoutC = 0;
};

// The shape of a width x height window. The layout numbers of a free shape
// come from the projection aspect in use before this resize.
TShapeClass classifyShape(int32_t width, int32_t height, double previousScreenAspect);

// The projection aspect for a shape: free shapes width / height clamped to
// 1.25..2.0, 16:9 and 16:10 their ratio, 5:4 and 4:3 both 4 / 3.
double screenAspectFor(TWindowShape shape, int32_t width, int32_t height);

// A user resize snapped to the shape: height is the mean of the height and
// width / ratio; near the screen's edges the window fills up to them.
struct TWindowRect { int32_t left, top, width, height; };
TWindowRect snapUserResize(TWindowRect r, float shapeRatio, int32_t screenWidth,
                           int32_t screenHeight);

// Banker's rounding, as the processor's default rounding mode.
int32_t roundEven(double x);
