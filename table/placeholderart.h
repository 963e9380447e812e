#pragma once
// Plain pictures for the scene where no card sheet or table picture has been
// loaded: readable card faces (rank letters and suit pips), a back, a felt
// cloth, a wooden rim, a light map and a room. They keep the table usable
// and testable before the real pictures are there.
#include <cstddef>
#include <cstdint>
#include <vector>

class TTextureUploader;

struct TPicture {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint8_t* at(int x, int y) { return &rgba[static_cast<size_t>((y * width + x) * 4)]; }
};

// rank 1..8 (Seven, Eight, Nine, Jack, Queen, King, Ten, Ace), 9..13 Two..Six, 14 Joker; suit 1..4.
TPicture placeholderFace(int suit, int rank);
TPicture placeholderBack();
TPicture placeholderHiddenFace();
TPicture placeholderCloth();
TPicture placeholderRim();
TPicture placeholderLightMap();
TPicture placeholderRoom();

struct TSceneTextures;
// Uploads the plain pictures: a complete set of scene textures.
TSceneTextures makePlaceholderSceneTextures(TTextureUploader& uploader);
// Every texture of `t` that is 0 takes the one of `fallback`.
void fillMissingSceneTextures(TSceneTextures& t, const TSceneTextures& fallback);
