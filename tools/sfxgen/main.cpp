// Synthesises the table's effect sounds as short PCM WAV files (22050 Hz,
// 16-bit mono): cards laid, selected and drawn, chips, a knock, applause and
// three interface blips. Deterministic: the same build makes the same bytes.
//
//   sfxgen <output folder (build/data/sound)>
#include "tools/common/wavfile.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/rng.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
using Wave = std::vector<double>;

kt::RandomStream noiseRandom(20260101);
double noise() { return noiseRandom.unit() * 2 - 1; }

Wave silence(double seconds) { return Wave(static_cast<size_t>(seconds * kRate), 0.0); }

// One-pole low-pass and high-pass filters over a whole wave.
void lowPass(Wave& w, double cutoff) {
  const double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
  double y = 0;
  for (double& x : w) x = y += a * (x - y);
}
void highPass(Wave& w, double cutoff) {
  Wave low = w;
  lowPass(low, cutoff);
  for (size_t i = 0; i < w.size(); ++i) w[i] -= low[i];
}

// Adds `src` into `dst` from `at` seconds on, scaled.
void mixIn(Wave& dst, const Wave& src, double at, double gain = 1.0) {
  const size_t start = static_cast<size_t>(at * kRate);
  if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0);
  for (size_t i = 0; i < src.size(); ++i) dst[start + i] += src[i] * gain;
}

// Noise burst with an exponential decay: the body of every card sound.
Wave burst(double seconds, double attack, double decay, double low, double high) {
  Wave w = silence(seconds);
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
    w[i] = noise() * env;
  }
  if (high > 0) highPass(w, high);
  if (low > 0) lowPass(w, low);
  return w;
}

Wave tone(double seconds, double f0, double f1, double decay, double attack = 0.002) {
  Wave w = silence(seconds);
  double phase = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = f0 + (f1 - f0) * t / seconds;
    phase += 2 * kPi * f / kRate;
    w[i] = std::sin(phase) * std::min(1.0, t / attack) * std::exp(-t / decay);
  }
  return w;
}

void normalise(Wave& w, double peak) {
  double m = 0;
  for (double x : w) m = std::max(m, std::abs(x));
  if (m > 0)
    for (double& x : w) x *= peak / m;
  // A short fade at the end keeps the last sample from clicking.
  const size_t fade = std::min<size_t>(w.size(), kRate / 200);
  for (size_t i = 0; i < fade; ++i) w[w.size() - 1 - i] *= static_cast<double>(i) / fade;
}

void writeWav(const fs::path& file, Wave w, double peak) {
  normalise(w, peak);
  std::vector<int16_t> samples;
  samples.reserve(w.size());
  for (double x : w) samples.push_back(static_cast<int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767)));
  kt::tools::writePcm16Wav(file, kRate, 1, samples);
}

// A card laid down: a soft slap with a little table thump.
Wave cardLay(double brightness, double length) {
  Wave w = burst(length, 0.001, length / 5, 2500 * brightness, 300);
  mixIn(w, tone(0.06, 140, 90, 0.015), 0, 0.35);
  return w;
}

// A card drawn from a pile: paper sliding, swelling then fading.
Wave cardSlide(double length, double pitch) {
  Wave w = silence(length);
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kRate / length;
    w[i] = noise() * std::sin(kPi * std::pow(t, 0.6)) * (0.6 + 0.4 * std::sin(2 * kPi * 11 * t));
  }
  highPass(w, 900 * pitch);
  lowPass(w, 4200 * pitch);
  return w;
}

// A short click of a selected card.
Wave click(double pitch) {
  Wave w = burst(0.03, 0.0005, 0.004, 6000, 1200 * pitch);
  mixIn(w, tone(0.03, 1900 * pitch, 1700 * pitch, 0.006), 0, 0.4);
  return w;
}

// Chips put down: a few short metallic rings.
Wave chips() {
  Wave w;
  const double partials[3] = {3100, 4270, 5580};
  for (int k = 0; k < 3; ++k) {
    Wave c = burst(0.02, 0.0005, 0.003, 8000, 2000);
    for (double p : partials) mixIn(c, tone(0.09, p * (1 + 0.03 * k), p * (1 + 0.03 * k), 0.02), 0, 0.25);
    mixIn(w, c, 0.035 * k + 0.01 * noiseRandom.unit(), 1.0 - 0.2 * k);
  }
  return w;
}

// Knocking on the wooden table.
Wave knock() {
  Wave w;
  for (int k = 0; k < 2; ++k) {
    Wave one = tone(0.18, 190, 160, 0.035);
    mixIn(one, burst(0.05, 0.0005, 0.006, 1800, 150), 0, 0.8);
    mixIn(w, one, 0.16 * k);
  }
  return w;
}

// Applause: many single claps scattered over time, denser in the middle.
Wave applause(double seconds, int claps) {
  Wave w = silence(seconds + 0.2);
  for (int i = 0; i < claps; ++i) {
    const double u = noiseRandom.unit();
    const double at = seconds * (0.5 - 0.5 * std::cos(kPi * u)) * 0.9;  // more claps early and mid
    const double fade = std::exp(-at / (seconds * 0.6));
    Wave clap = burst(0.03, 0.0008, 0.005 + 0.004 * noiseRandom.unit(), 3500 + 2500 * noiseRandom.unit(),
                      600 + 500 * noiseRandom.unit());
    mixIn(w, clap, at, (0.4 + 0.6 * noiseRandom.unit()) * fade);
  }
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sfxgen <output folder>\n");
    return 2;
  }
  const fs::path out = argv[1];
  fs::create_directories(out);
  const auto save = [&](const char* name, Wave w, double peak) { writeWav(out / (std::string(name) + ".wav"), std::move(w), peak); };

  save("up", tone(0.09, 660, 990, 0.05), 0.35);
  save("down", tone(0.09, 990, 660, 0.05), 0.35);
  save("over", tone(0.04, 1500, 1500, 0.012), 0.2);
  save("_leg", cardLay(1.0, 0.12), 0.8);
  save("_leg2", cardLay(0.8, 0.14), 0.75);
  save("_leg3", cardLay(1.2, 0.10), 0.8);
  save("_sel", click(1.0), 0.5);
  save("_sel2", click(1.15), 0.5);
  save("_zieh", cardSlide(0.18, 1.0), 0.6);
  save("_zieh2", cardSlide(0.22, 0.85), 0.6);
  Wave x = click(0.8);
  mixIn(x, click(0.7), 0.05, 0.8);
  save("_x", x, 0.5);
  save("applaus", applause(2.5, 260), 0.7);
  save("applaushigh", applause(4.0, 700), 0.8);
  save("_cleg", chips(), 0.6);
  save("_cleg2", chips(), 0.6);
  save("_eleg", cardLay(0.7, 0.16), 0.6);
  save("poch", knock(), 0.8);
  std::printf("sfxgen: effect samples written to %s\n", out.string().c_str());
  return 0;
}
