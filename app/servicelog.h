#pragma once
// The call log every stand-in service writes: one line per call, "name args",
// which tests read in order across all the services of the shell.
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class TServiceLog {
 public:
  virtual ~TServiceLog() = default;

  std::vector<std::string> log;
  void note(std::string line) { log.push_back(std::move(line)); }

  // Notes "name a b c" with every argument in its plain text form.
  template <typename... A>
  void noteCall(std::string_view name, const A&... a) {
    std::string line(name);
    (line.append(" ").append(text(a)), ...);
    note(std::move(line));
  }

 private:
  template <typename T>
  static std::string text(const T& v) {
    if constexpr (std::is_convertible_v<T, std::string_view>) {
      return std::string(std::string_view(v));
    } else {
      return std::to_string(v);
    }
  }
};
