#pragma once
#include <filesystem>

namespace art {
constexpr int kEnvironments = 10;
// h0.jpg..h9.jpg, the alpha mask ha.bmp and the hidden face s0.jpg.
void drawBacks(const std::filesystem::path& folder);
// f11..f14.jpg (French) and f21..f24.jpg (German) for the info panel.
void drawSuitIcons(const std::filesystem::path& bilder);
// Turn marker, round and info-panel icons, list highlights, menu and logo.
void drawPanelPictures(const std::filesystem::path& bilder);
// Badges beside the turn markers: badge_doppelkopf, _fuchs, _karlchen, _tout, _mark.jpg.
void drawBadgePictures(const std::filesystem::path& bilder);
// env<n>/: cloth, inlay, rim, light maps, room, floor and param.txt.
void drawEnvironment(const std::filesystem::path& folder, int env);
}  // namespace art
