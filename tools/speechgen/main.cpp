// Synthesises the opponents' speech with espeak-ng: for each voice 1..6 one
// sample per variant of its "codes.txt" and per line of words.txt, named as the
// program looks them up. Three female and three male voices, each with its own
// pitch and pace. Samples whose text and voice did not change are kept.
//
//   speechgen <codes folder (data/sound)> <words.txt> <output folder (build/data/sound)>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/sound.h"
#include "core/speech.h"
#include "platform/text.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Voice {
  const char* variant;
  const char* pitch;
  const char* speed;
};
// 1..3 female, 4..6 male.
const Voice kVoiceTable[6] = {{"de+f1", "55", "160"}, {"de+f2", "68", "150"}, {"de+f4", "48", "170"},
                              {"de+m1", "42", "155"}, {"de+m3", "28", "145"}, {"de+m7", "52", "165"}};

struct Job {
  std::string text;  // UTF-8, what is said
  fs::path out;
  std::string key;   // voice and text: the cache key
};

std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The spoken form of a sample text: "%" and joining "_" are not spoken.
std::string spoken(std::string t) {
  std::string out;
  for (char c : t) {
    if (c == '%') continue;
    out += c == '_' ? ' ' : c;
  }
  const size_t a = out.find_first_not_of(" ,");
  const size_t b = out.find_last_not_of(" ,");
  return a == std::string::npos ? std::string() : out.substr(a, b - a + 1);
}

bool runEspeak(const Voice& v, const std::string& text, const fs::path& out) {
  const std::string file = out.string();
  std::vector<std::string> args = {"espeak-ng", "-v", v.variant, "-p", v.pitch, "-s", v.speed, "-a", "140",
                                   "-w",        file, text};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: speechgen <codes folder> <words.txt> <output folder>\n");
    return 2;
  }
  const fs::path codesDir = argv[1], wordsFile = argv[2], outDir = argv[3];

  std::vector<std::string> words;  // cp1252
  {
    std::istringstream in(kt::utf8ToCp1252(readFile(wordsFile)));
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] != '#') words.push_back(line);
    }
  }

  std::vector<Job> jobs;
  for (int voice = 1; voice <= 6; ++voice) {
    std::set<std::string> texts(words.begin(), words.end());
    const std::string codes = readFile(codesDir / std::to_string(voice) / "codes.txt");
    // Fields end with "#"; a code's variants end with an empty field.
    std::vector<std::string> fields;
    {
      std::string cur;
      for (char c : codes) {
        if (c == '#') {
          fields.push_back(cur);
          cur.clear();
        } else if (c != '\r' && c != '\n') {
          cur += c;
        }
      }
    }
    for (size_t i = 0; i < fields.size();) {
      ++i;  // the label
      while (i < fields.size() && !fields[i].empty()) {
        if (!isPlaceholderVariant(fields[i])) texts.insert(fields[i]);
        ++i;
      }
      ++i;  // the empty field
    }
    const fs::path dir = outDir / std::to_string(voice);
    fs::create_directories(dir);
    const Voice& v = kVoiceTable[voice - 1];
    for (const std::string& t : texts) {
      const std::string say = spoken(t);
      if (say.empty()) continue;
      const std::string name = speechname(t, 0, 0);
      Job j;
      j.text = kt::cp1252ToUtf8(say);
      j.out = dir / (kt::cp1252ToUtf8(name) + ".wav");
      j.key = std::string(v.variant) + " " + v.pitch + " " + v.speed + " " + j.text;
      jobs.push_back(std::move(j));
    }
  }

  // The cache: one line per sample, "file<TAB>key"; a sample is remade when its key changed.
  const fs::path cacheFile = outDir / "speech.cache";
  std::map<std::string, std::string> cache;
  {
    std::ifstream in(cacheFile);
    std::string line;
    while (std::getline(in, line)) {
      const size_t tab = line.find('\t');
      if (tab != std::string::npos) cache[line.substr(0, tab)] = line.substr(tab + 1);
    }
  }
  std::vector<const Job*> todo;
  for (const Job& j : jobs) {
    auto it = cache.find(j.out.string());
    if (it == cache.end() || it->second != j.key || !fs::exists(j.out)) todo.push_back(&j);
  }

  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < todo.size();) {
        const Job& j = *todo[i];
        const int voice = std::stoi(j.out.parent_path().filename().string());
        if (!runEspeak(kVoiceTable[voice - 1], j.text, j.out)) ++failures;
      }
    });
  for (auto& t : pool) t.join();
  if (failures) {
    std::fprintf(stderr, "speechgen: %d samples failed\n", failures.load());
    return 1;
  }

  std::ofstream out(cacheFile);
  for (const Job& j : jobs) out << j.out.string() << '\t' << j.key << '\n';
  std::printf("speechgen: %zu samples, %zu made\n", jobs.size(), todo.size());
  return 0;
}
