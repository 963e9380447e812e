/*
 * Paints small RGBA pictures in memory by arithmetic alone and turns them into the textures the
 * scene draws with. Each picture starts as an opaque sheet from blank, is painted over pixel by
 * pixel through put, and goes to the uploader, whose texture name lands in a TSceneTextures. Card
 * faces add letters and suit shapes, and are turned over row by row just before the upload. In the
 * texture sets 0 means "no texture", which is how a partly loaded set is later completed from the
 * plain one.
 */
#include "table/placeholderart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "framework/textures.h"
#include "table/sceneenv.h"

namespace {

// Four bytes a pixel, rows from the top without padding, alpha 255 throughout, so later painting
// only has to change colours.
TPicture blank(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  TPicture p;
  p.width = w;
  p.height = h;
  p.rgba.resize(static_cast<size_t>(w * h * 4));
  for (int i = 0; i < w * h; ++i) {
    p.rgba[static_cast<size_t>(i * 4)] = r;
    p.rgba[static_cast<size_t>(i * 4 + 1)] = g;
    p.rgba[static_cast<size_t>(i * 4 + 2)] = b;
    p.rgba[static_cast<size_t>(i * 4 + 3)] = 255;
  }
  return p;
}

// Pixels outside the picture are dropped here because at() checks nothing: x = -1 would otherwise
// land on the last pixel of the row above.
void put(TPicture& p, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
  uint8_t* q = p.at(x, y);
  q[0] = r;
  q[1] = g;
  q[2] = b;
  q[3] = 255;
}

// Suit shape test at (u, v) in -1..1 (v downward).
bool inSuit(int suit, float u, float v) {
  const auto circle = [](float u0, float v0, float cx, float cy, float r) {
    return (u0 - cx) * (u0 - cx) + (v0 - cy) * (v0 - cy) <= r * r;
  };
  switch (suit) {
    // Two circles make the lobes. The wedge below them is 0.86 wide to each side at v = -0.3 and
    // closes to a point at v = 0.9; further down the limit turns negative and nothing matches.
    case 3:  // hearts
      return circle(u, v, -0.42f, -0.3f, 0.46f) || circle(u, v, 0.42f, -0.3f, 0.46f) ||
             (v >= -0.3f && std::abs(u) <= 0.86f * (1 - (v + 0.3f) / 1.2f));
    case 4:  // diamonds
      return std::abs(u) / 0.75f + std::abs(v) <= 1;
    // The heart upside down, with -v + 0.1 in place of v, so its point lies at v = -0.8. A stalk
    // is added that widens from 0.1 to 0.4 to each side.
    case 2:  // spades
      return circle(u, -v + 0.1f, -0.42f, -0.3f, 0.46f) || circle(u, -v + 0.1f, 0.42f, -0.3f, 0.46f) ||
             (-v + 0.1f >= -0.3f && std::abs(u) <= 0.86f * (1 - (-v + 0.1f + 0.3f) / 1.2f)) ||
             (v > 0.2f && v < 0.95f && std::abs(u) < 0.1f + (v - 0.2f) * 0.4f);
    default:  // clubs
      return circle(u, v, 0, -0.45f, 0.38f) || circle(u, v, -0.45f, 0.12f, 0.38f) ||
             circle(u, v, 0.45f, 0.12f, 0.38f) || (v > 0 && v < 0.95f && std::abs(u) < 0.08f + (v - 0.1f) * 0.35f);
  }
}

// Tests each pixel of a square of 2r + 1 a side, so r = 7 covers 15 by 15 pixels. r must be above
// 0, as it divides. Pixels outside the shape keep what was there.
void pip(TPicture& p, int suit, int cx, int cy, int r, bool flipped = false) {
  const bool red = suit == 3 || suit == 4;
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(r);
      float v = static_cast<float>(y) / static_cast<float>(r);
      if (flipped) v = -v;
      if (inSuit(suit, u, v)) put(p, cx + x, cy + y, red ? 200 : 20, red ? 20 : 20, red ? 30 : 30);
    }
}

// 5 x 7 letters of the rank indices.
const char* glyph(char c) {
  // Each string holds seven rows of five cells, top row first, '1' for a painted cell. The default
  // has the full 35 cells too, since text reads them all without checking the length.
  switch (c) {
    case '2': return "01110100010000100010001000100011111";
    case '3': return "11110000010000101110000010000111110";
    case '4': return "00010001100101010010111110001000010";
    case '5': return "11111100001111000001000011000101110";
    case '6': return "00110010001000011110100011000101110";
    case '7': return "11111000010001000100010000100001000";
    case '8': return "01110100011000101110100011000101110";
    case '9': return "01110100011000101111000010001001100";
    case '1': return "00100011000010000100001000010001110";
    case '0': return "01110100011001110101110011000101110";
    case 'B': return "11110100011000111110100011000111110";
    case 'D': return "11100100101000110001100011001011100";
    case 'K': return "10001100101010011000101001001010001";
    case 'A': return "01110100011000111111100011000110001";
    case 'J': return "00111000100001000010000101001001100";
    default: return "00000000000000000000000000000000000";
  }
}

// A letter advances six cells, five for itself and one as a gap: at scale 2 the 0 of "10" starts
// 12 pixels after the 1. An unknown character paints nothing but still takes its place.
void text(TPicture& p, const char* s, int x, int y, int scale, bool red) {
  for (int i = 0; s[i]; ++i) {
    const char* g = glyph(s[i]);
    for (int gy = 0; gy < 7; ++gy)
      for (int gx = 0; gx < 5; ++gx)
        if (g[gy * 5 + gx] == '1')
          for (int sy = 0; sy < scale; ++sy)
            for (int sx = 0; sx < scale; ++sx)
              put(p, x + (i * 6 + gx) * scale + sx, y + gy * scale + sy, red ? 200 : 20, 20, red ? 30 : 30);
  }
}

// The range test guards the table's 16 entries; a rank outside it gives an empty text, which draws
// nothing.
const char* rankText(int rank) {
  static const char* names[] = {"", "7", "8", "9", "B", "D", "K", "10", "A", "2", "3", "4", "5", "6", "J", "J"};
  return rank >= 1 && rank <= 15 ? names[rank] : "";
}

// A result of 0 sends placeholderFace to the framed picture with a letter. Ranks 9..13 give two to
// six pips, as rank - 7.
int pipCount(int rank) {
  switch (rank) {
    case 1: return 7;
    case 2: return 8;
    case 3: return 9;
    case 7: return 10;
    case 8: return 1;
    default: return rank >= 9 && rank <= 13 ? rank - 7 : 0;
  }
}

// A hash of position and seed in wrapping unsigned arithmetic. It keeps no state, so a picture
// comes out the same each time, and another seed gives another pattern.
uint32_t noise(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// When no name can be had nothing is uploaded, and the 0 returned reads as a missing texture.
uint32_t upload(TTextureUploader& up, const TPicture& p) {
  const uint32_t id = up.genTexture();
  if (id) up.upload(id, p.width, p.height, true, p.rgba.data(), TUploadPath::texImage, false);
  return id;
}

// Card faces are textures with their bottom row first, as the sheets give
// them; a picture here is drawn from the top.
TPicture bottomRowFirst(TPicture p) {
  // Swaps each row of the upper half with its counterpart: of 208 rows, 0 with 207 down to 103
  // with 104. The picture is taken by value, so the caller's own stays as it was.
  const size_t row = static_cast<size_t>(p.width) * 4;
  for (int y = 0; y < p.height / 2; ++y)
    std::swap_ranges(p.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                     p.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     p.rgba.begin() + static_cast<std::ptrdiff_t>((p.height - 1 - y) * row));
  return p;
}

}  // namespace

TPicture placeholderFace(int suit, int rank) {
  const int W = 128, H = 208;
  TPicture p = blank(W, H, 250, 248, 240);
  for (int x = 0; x < W; ++x) {
    put(p, x, 0, 150, 150, 150);
    put(p, x, H - 1, 150, 150, 150);
  }
  for (int y = 0; y < H; ++y) {
    put(p, 0, y, 150, 150, 150);
    put(p, W - 1, y, 150, 150, 150);
  }
  const bool red = suit == 3 || suit == 4;
  const char* rt = rankText(rank);
  text(p, rt, 8, 8, 2, red);
  pip(p, suit, 15, 36, 7);
  // The lower index is the upper one turned over, as on printed cards.
  for (int y = 0; y < 46; ++y)
    for (int x = 0; x < 32; ++x) {
      // The corner must be finished before it is copied. Its 32 by 46 pixels hold the widest
      // index, "10", which ends at column 29, and the small pip, which ends at row 43. Pixel (8,
      // 8) goes to (119, 199).
      const uint8_t* q = p.at(x, y);
      put(p, W - 1 - x, H - 1 - y, q[0], q[1], q[2]);
    }
  const int n = pipCount(rank);
  if (n == 0) {
    // Court cards: a framed picture with a large letter.
    for (int y = 48; y < H - 48; ++y)
      for (int x = 28; x < W - 28; ++x) {
        const bool edge = x < 31 || x >= W - 31 || y < 51 || y >= H - 51;
        if (edge) put(p, x, y, red ? 190 : 40, red ? 60 : 60, red ? 60 : 140);
        else put(p, x, y, 246, 226, 170);
      }
    text(p, rt, W / 2 - 15, H / 2 - 30, 5, red);
    pip(p, suit, W / 2, H / 2 + 40, 14);
    return p;
  }
  static const float cols[3] = {0.3f, 0.5f, 0.7f};
  // From four pips on, the left column takes the larger half. Eight pips give two columns of four,
  // ten give two of five at heights 0.22, 0.36, 0.50, 0.64 and 0.78.
  const int perCol = (n + 1) / 2;
  for (int i = 0; i < n; ++i) {
    float u, v;
    // A single pip needs its own case, because the spacing below divides by n - 1.
    if (n == 1) {
      u = 0.5f;
      v = 0.5f;
    } else if (n <= 3) {
      u = 0.5f;
      v = 0.25f + 0.5f * static_cast<float>(i) / static_cast<float>(n - 1);
    } else {
      const int c = i < perCol ? 0 : 2;
      const int k = i < perCol ? i : i - perCol;
      const int cnt = i < perCol ? perCol : n - perCol;
      u = cols[c];
      v = cnt == 1 ? 0.5f : 0.22f + 0.56f * static_cast<float>(k) / static_cast<float>(cnt - 1);
      if (n % 2 == 1 && i == n - 1) {
        u = cols[1];
        v = 0.5f;
      }
    }
    // Pips in the lower half stand on their heads, those at exactly half height stay upright.
    // Radius 12 makes a pip 25 pixels tall, which fits the 29 or so between the rows of a ten.
    pip(p, suit, static_cast<int>(u * W), static_cast<int>(v * H), n == 1 ? 26 : 12, v > 0.5f);
  }
  return p;
}

TPicture placeholderBack() {
  const int W = 128, H = 208;
  TPicture p = blank(W, H, 250, 250, 250);
  for (int y = 6; y < H - 6; ++y)
    for (int x = 6; x < W - 6; ++x) {
      // The 600 keeps x - y from going negative. Division rounds towards zero, so without it -5..5
      // would form one band of 11 pixels instead of 6. As 600 / 6 is even, the pattern does not
      // shift.
      const bool diag = ((x + y) / 6) % 2 == 0, diag2 = ((x - y + 600) / 6) % 2 == 0;
      const uint8_t r = diag ^ diag2 ? 150 : 110;
      put(p, x, y, r, 25, 35);
    }
  return p;
}

// Halving and adding 60 gives a paler back with half its contrast: the reds 150 and 110 become 135
// and 115. The largest result is 187, so no byte overflows.
TPicture placeholderHiddenFace() {
  TPicture p = placeholderBack();
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      uint8_t* q = p.at(x, y);
      q[0] = static_cast<uint8_t>(q[0] / 2 + 60);
      q[1] = static_cast<uint8_t>(q[1] / 2 + 60);
      q[2] = static_cast<uint8_t>(q[2] / 2 + 60);
    }
  return p;
}

TPicture placeholderCloth() {
  const int S = 128;
  TPicture p = blank(S, S, 0, 0, 0);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // One value from 0 to 23 drives all three channels, so the cloth varies in brightness and
      // hardly in hue.
      const int n = static_cast<int>(noise(x, y, 3) % 24);
      put(p, x, y, static_cast<uint8_t>(18 + n / 3), static_cast<uint8_t>(96 + n), static_cast<uint8_t>(48 + n / 2));
    }
  return p;
}

TPicture placeholderRim() {
  const int S = 128;
  TPicture p = blank(S, S, 0, 0, 0);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // Grain runs from 0 to 1 in bands about 18 rows apart; the inner sine bends them by up to 8
      // or 9 rows along x.
      const float grain = std::sin(static_cast<float>(y) * 0.35f + std::sin(static_cast<float>(x) * 0.05f) * 3) * 0.5f + 0.5f;
      const int n = static_cast<int>(noise(x, y, 9) % 12);
      put(p, x, y, static_cast<uint8_t>(110 + grain * 40 + n), static_cast<uint8_t>(62 + grain * 22 + n / 2),
          static_cast<uint8_t>(30 + grain * 10));
    }
  return p;
}

TPicture placeholderLightMap() {
  const int S = 128;
  TPicture p = blank(S, S, 0, 0, 0);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float dx = (static_cast<float>(x) - 64) / 64, dy = (static_cast<float>(y) - 58) / 64;
      // Brightest at (64, 58) with 240, falling to 90 in the corners, where the term would drop
      // below zero without the max. The scene multiplies by twice the map, so 240 brightens about
      // 1.9 times and 90 darkens to about 0.7.
      const float l = std::max(0.0f, 1 - 0.55f * (dx * dx + dy * dy));
      const auto v = static_cast<uint8_t>(std::min(255.0f, 90 + 150 * l));
      put(p, x, y, v, v, v);
    }
  return p;
}

TPicture placeholderRoom() {
  const int W = 64, H = 64;
  TPicture p = blank(W, H, 0, 0, 0);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float t = static_cast<float>(y) / H;
      const int n = static_cast<int>(noise(x, y, 5) % 6);
      put(p, x, y, static_cast<uint8_t>(40 + 50 * t + n), static_cast<uint8_t>(30 + 36 * t + n),
          static_cast<uint8_t>(26 + 24 * t + n));
    }
  return p;
}

// The inlay and the Blackjack light map stay 0; the renderer then takes the cloth and the ordinary
// light map.
TSceneTextures makePlaceholderSceneTextures(TTextureUploader& up) {
  TSceneTextures t;
  for (int s = 1; s <= 4; ++s)
    for (int r = 1; r <= 14; ++r) t.face[s][r] = static_cast<int32_t>(upload(up, bottomRowFirst(placeholderFace(s, r))));
  t.back = static_cast<int32_t>(upload(up, placeholderBack()));
  t.hiddenFace = static_cast<int32_t>(upload(up, placeholderHiddenFace()));
  t.cloth = static_cast<int32_t>(upload(up, placeholderCloth()));
  t.rim = static_cast<int32_t>(upload(up, placeholderRim()));
  t.lightMap = static_cast<int32_t>(upload(up, placeholderLightMap()));
  t.roomPicture = static_cast<int32_t>(upload(up, placeholderRoom()));
  // Both fields hold the same texture name, so deleting it through one takes it from the other.
  t.roomFloor = t.roomPicture;
  return t;
}

// Names are copied, not textures: afterwards both sets may refer to the same one, and it must not
// be deleted through each. The floor is filled on its own, so a loaded room picture without a
// floor gets the fallback's floor.
void fillMissingSceneTextures(TSceneTextures& t, const TSceneTextures& f) {
  const auto fill = [](int32_t& v, int32_t w) {
    if (v == 0) v = w;
  };
  for (int s = 1; s <= 4; ++s)
    for (int r = 1; r <= 15; ++r) fill(t.face[s][r], f.face[s][r]);
  fill(t.back, f.back);
  fill(t.hiddenFace, f.hiddenFace);
  fill(t.cloth, f.cloth);
  fill(t.rim, f.rim);
  fill(t.lightMap, f.lightMap);
  fill(t.roomPicture, f.roomPicture);
  fill(t.roomFloor, f.roomFloor);
}
