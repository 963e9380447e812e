#include "games/poker/preflop.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "framework/messagebox.h"
#include "games/poker/pokereval.h"
#include "platform/text.h"

TPreflopTable preflopTable{};

bool loadPreflopTable(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path file = folder / "data" / "pfp.txt";
  if (!std::filesystem::exists(file, ec)) file = folder / "pfp.txt";
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    std::fprintf(stderr, "pfp.txt: cannot read %s (%s); pre-flop chances stay 0\n", file.string().c_str(),
                 ec.message().c_str());
    return false;
  }
  if (size != sizeof(TPreflopTable)) {
    std::fprintf(stderr, "pfp.txt: %s has %ju bytes instead of %zu; pre-flop chances stay 0\n", file.string().c_str(),
                 static_cast<uintmax_t>(size), sizeof(TPreflopTable));
    return false;
  }
  TPreflopTable read;
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(&read), sizeof read)) {
    std::fprintf(stderr, "pfp.txt: reading %s failed; pre-flop chances stay 0\n", file.string().c_str());
    return false;
  }
  preflopTable = read;
  return true;
}

float preflopChance(const TCard& card1, const TCard& card2, int players) {
  const int fr = pokerRank(card1.t), sr = pokerRank(card2.t);
  if (fr == 0 || sr == 0 || players < 2 || players > 7) {
    messageBox("ACHTUNG! preflopChance: range error (rank " + std::to_string(card1.t) + "/" + std::to_string(card2.t) +
               ", players " + std::to_string(players) + ")");
    return 0.0f;
  }
  const int suited = card1.f == card2.f ? 1 : 0;
  return static_cast<float>(preflopAt(preflopTable, fr, sr, suited, players)) / 255.0f;
}

std::string pokerActionWord(int code, bool germanTerms, bool betMade, int32_t setsum, int32_t poteinsatz) {
  const bool toCall = setsum < poteinsatz;
  switch (code) {
    case 0: return germanTerms ? kt::cp(betMade ? "Erhöhen " : "Setzen ") : (betMade ? "Raise " : "Bet ");
    case 1:
    case 2: return germanTerms ? (toCall ? "Mitgehen " : "Weiter ") : (toCall ? "Call " : "Check");
    case 3: return germanTerms ? "Passen" : "Fold";
    case 4: return germanTerms ? "Alles setzen" : "All-In";
    case 5: return germanTerms ? kt::cp("Erhöht um") : "Raised";
    case 6: return germanTerms ? "Geht mit" : "Called";
    case 7: return germanTerms ? "Weiter" : "Checked";
    case 8: return germanTerms ? "Passt" : "Folded";
    case 9: return germanTerms ? "Alles gesetzt" : "All-In";
    case 10: return germanTerms ? "Setzt" : "Bet";
    default: return {};
  }
}
