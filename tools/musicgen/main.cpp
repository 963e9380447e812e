// Synthesises the background music: five quiet tracks (soft pads, a plucked
// arpeggio and a round bass over a slow chord progression), encoded to Ogg
// Vorbis with oggenc as data/music/10.ogg .. 14.ogg.
//
//   musicgen <output folder (build/data/music)>
#include "tools/common/wavfile.h"
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/rng.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

struct Track {
  const char* name;
  double bpm;
  int key;                  // MIDI note of the tonic
  std::vector<int> chords;  // scale degrees 0..6 of a major key, one per bar
  int pattern;              // arpeggio shape
  double bars;
};

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Triad of a scale degree in a major key, as MIDI notes.
std::vector<int> triad(int key, int degree) {
  static const int scale[7] = {0, 2, 4, 5, 7, 9, 11};
  std::vector<int> notes;
  for (int k = 0; k < 3; ++k) {
    const int d = degree + 2 * k;
    notes.push_back(key + scale[d % 7] + 12 * (d / 7));
  }
  return notes;
}

struct Stereo {
  std::vector<float> l, r;
  explicit Stereo(size_t n) : l(n), r(n) {}
  void add(size_t i, double v, double pan) {
    if (i >= l.size()) return;
    l[i] += static_cast<float>(v * (1 - pan) * 0.5 * 2);
    r[i] += static_cast<float>(v * (1 + pan) * 0.5 * 2);
  }
};

// A plucked note: a few harmonics with an exponential decay.
void pluck(Stereo& s, double start, double hz, double len, double gain, double pan) {
  const size_t a = static_cast<size_t>(start * kRate), n = static_cast<size_t>(len * kRate);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = std::min(1.0, t / 0.004) * std::exp(-t * 3.2);
    const double v = std::sin(2 * kPi * hz * t) + 0.35 * std::sin(4 * kPi * hz * t) * std::exp(-t * 6) +
                     0.12 * std::sin(6 * kPi * hz * t) * std::exp(-t * 9);
    s.add(a + i, v * env * gain, pan);
  }
}

// A pad chord: detuned sines that swell in and out over the bar.
void pad(Stereo& s, double start, const std::vector<int>& notes, double len, double gain) {
  const size_t a = static_cast<size_t>(start * kRate), n = static_cast<size_t>(len * kRate);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double env = std::sin(kPi * std::min(1.0, t / len));
    double v = 0;
    for (size_t k = 0; k < notes.size(); ++k) {
      const double hz = midiHz(notes[k]);
      v += std::sin(2 * kPi * hz * t) + 0.5 * std::sin(2 * kPi * hz * 1.003 * t + k);
    }
    s.add(a + i, v * env * gain / notes.size(), std::sin(t * 0.7) * 0.3);
  }
}

void writeWav(const fs::path& file, const Stereo& s) {
  double peak = 0;
  for (size_t i = 0; i < s.l.size(); ++i) peak = std::max({peak, std::abs(double(s.l[i])), std::abs(double(s.r[i]))});
  const double scale = peak > 0 ? 0.5 / peak : 1.0;  // quiet: half of full scale
  std::vector<int16_t> samples;
  samples.reserve(s.l.size() * 2);
  for (size_t i = 0; i < s.l.size(); ++i) {
    samples.push_back(static_cast<int16_t>(std::lround(s.l[i] * scale * 32767)));
    samples.push_back(static_cast<int16_t>(std::lround(s.r[i] * scale * 32767)));
  }
  kt::tools::writePcm16Wav(file, kRate, 2, samples);
}

bool run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void render(const Track& tr, const fs::path& wav, uint64_t seed) {
  kt::RandomStream rnd(seed);
  const double beat = 60.0 / tr.bpm, bar = 4 * beat;
  const size_t total = static_cast<size_t>((tr.bars * bar + 3) * kRate);
  Stereo s(total);
  static const int shapes[3][8] = {{0, 1, 2, 3, 2, 1, 0, 1}, {0, 2, 1, 3, 1, 2, 0, 2}, {0, 1, 2, 1, 3, 2, 1, 2}};
  for (int b = 0; b < tr.bars; ++b) {
    const int degree = tr.chords[static_cast<size_t>(b) % tr.chords.size()];
    std::vector<int> notes = triad(tr.key, degree);
    const double t0 = b * bar;
    pad(s, t0, notes, bar * 1.05, 0.22);
    // Bass on the first and third beat.
    pluck(s, t0, midiHz(notes[0] - 24), bar * 0.6, 0.30, 0.0);
    pluck(s, t0 + 2 * beat, midiHz(notes[0] - 24 + (b % 2 ? 7 : 0)), bar * 0.5, 0.22, 0.0);
    // Arpeggio in eighths, an octave up, now and then a note left out.
    const bool fadeOut = b >= tr.bars - 2;
    for (int e = 0; e < 8; ++e) {
      if (rnd.unit() < 0.12 || (fadeOut && e > 3)) continue;
      const int idx = shapes[tr.pattern][e];
      const int note = idx < 3 ? notes[static_cast<size_t>(idx)] + 12 : notes[0] + 24;
      pluck(s, t0 + e * beat / 2, midiHz(note), beat * 2.5, 0.16 + 0.04 * rnd.unit(), (e % 2 ? 0.35 : -0.35));
    }
  }
  // Fade in and out.
  for (size_t i = 0; i < total; ++i) {
    const double t = static_cast<double>(i) / kRate, left = static_cast<double>(total - i) / kRate;
    const double g = std::min({1.0, t / 2.0, left / 4.0});
    s.l[i] *= static_cast<float>(g);
    s.r[i] *= static_cast<float>(g);
  }
  writeWav(wav, s);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: musicgen <output folder>\n");
    return 2;
  }
  const fs::path out = argv[1];
  fs::create_directories(out);
  const Track tracks[] = {
      {"10", 84, 60, {0, 5, 3, 4}, 0, 24},          // C major, I vi IV V
      {"11", 76, 65, {0, 3, 1, 4, 0, 3, 4, 4}, 1, 24},  // F major
      {"12", 92, 62, {0, 4, 5, 3}, 2, 28},          // D major, I V vi IV
      {"13", 70, 57, {5, 3, 0, 4}, 0, 20},          // A major from its relative minor
      {"14", 88, 63, {0, 2, 3, 4, 5, 3, 1, 4}, 1, 24},  // Eb major
  };
  std::atomic<int> failures{0};
  std::vector<std::thread> workers;
  uint64_t seed = 7;
  for (const Track& t : tracks)
    workers.emplace_back([&out, &failures, &t, s = seed++] {
      const fs::path wav = out / (std::string(t.name) + ".tmp.wav");
      const fs::path ogg = out / (std::string(t.name) + ".ogg");
      render(t, wav, s);
      if (!run({"oggenc", "-Q", "-q", "2", "-o", ogg.string(), wav.string()})) {
        std::fprintf(stderr, "musicgen: oggenc failed for %s\n", ogg.string().c_str());
        ++failures;
      }
      fs::remove(wav);
    });
  for (auto& w : workers) w.join();
  if (failures) return 1;
  std::printf("musicgen: %zu tracks written to %s\n", std::size(tracks), out.string().c_str());
  return 0;
}
